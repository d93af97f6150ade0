#include "Beep.h"

#include <QApplication>

void SystemBeep::beep() {
    QApplication::beep();
}
