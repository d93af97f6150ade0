#include "AppServices.h"
#include "Beep.h"
#include "Clock.h"
#include "LocationsFilePath.h"
#include "MessageBoxes.h"
#include "SettingsStore.h"
#include "SystemTrayService.h"
#include "frmCirrovane.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Melkora"));
    QApplication::setApplicationName(QStringLiteral("Cirrovane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("cirrovane")); // ties windows to the desktop entry
    // Only Exit, the close box and Quit end the application, never a closing dialog.
    QApplication::setQuitOnLastWindowClosed(false);

    SettingsStore settings;
    QtMessageBoxes boxes;
    SystemClock clock;
    SystemBeep beep;
    SystemTrayService tray;
    frmCirrovane window(AppServices{settings, boxes, clock, beep, tray, LocationsFilePath(),
                                    WeatherServer(), [] { QCoreApplication::exit(0); }});
    window.Load();
    return QApplication::exec();
}
