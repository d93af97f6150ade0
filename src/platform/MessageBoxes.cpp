#include "MessageBoxes.h"

#include <QMessageBox>

void QtMessageBoxes::inform(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Cirrovane"), text, QMessageBox::Ok,
                    parent);
    box.exec();
}
