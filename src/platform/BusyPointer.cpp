#include "BusyPointer.h"

#include <QApplication>
#include <QCursor>

void BusyPointer::set(bool on) {
    if (on == isOn())
        return;
    if (on)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

bool BusyPointer::isOn() {
    return QApplication::overrideCursor() != nullptr;
}
