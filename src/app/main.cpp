#include "AppServices.h"
#include "Beep.h"
#include "Clock.h"
#include "CommandLine.h"
#include "DesktopNotifications.h"
#include "DisplayCheck.h"
#include "LocationsFilePath.h"
#include "LogindSleepWatch.h"
#include "MessageBoxes.h"
#include "NetworkWatch.h"
#include "ReportFetch.h"
#include "SettingsStore.h"
#include "SingleInstance.h"
#include "SystemTrayService.h"
#include "Timer.h"
#include "frmCirrovane.h"

#include <QApplication>
#include <cstdio>
#include <unistd.h>

namespace {
// The arguments are answered before the window system is touched.
CommandLine readCommandLine(int argc, char* argv[]) {
    QCoreApplication early(argc, argv);
    return ParseCommandLine(QCoreApplication::arguments());
}
} // namespace

int main(int argc, char* argv[]) {
    const CommandLine command = readCommandLine(argc, argv);
    if (command.action == CommandLine::Action::Exit) {
        std::fputs(command.output.toLocal8Bit().constData(), stdout);
        std::fputs(command.error.toLocal8Bit().constData(), stderr);
        return command.exitCode;
    }
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString problem =
        DisplayProblem(command.platform, command.display, environment, CanConnectX);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "cirrovane: %s\n", problem.toLocal8Bit().constData());
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Melkora"));
    QApplication::setApplicationName(QStringLiteral("Cirrovane"));
    QGuiApplication::setDesktopFileName(
        QStringLiteral("cirrovane")); // ties windows to the desktop entry
    // Only Exit, the close box and Quit end the application, never a closing dialog.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second copy would write the same settings file: hand over to the running one.
    constexpr std::chrono::seconds kHandOver(2);
    SingleInstance instance(SingleInstance::serverName(environment, getuid()));
    if (instance.activateRunning(kHandOver))
        return 0;
    if (!instance.listen() && instance.activateRunning(kHandOver))
        return 0;

    SettingsStore settings;
    QtMessageBoxes boxes;
    SystemClock clock;
    SystemTimer refreshTimer;
    SystemBeep beep;
    SystemTrayService tray;
    frmCirrovane window(AppServices{settings, boxes, clock, refreshTimer, beep, tray,
                                    LocationsFilePath(), WeatherServer(),
                                    [] { QCoreApplication::exit(0); }});
    // A resume from sleep or the network back brings the next update forward. The network is
    // watched from the first time the server is not reached: until then nothing waits for it.
    LogindSleepWatch sleep;
    NetworkWatch network;
    window.updates().listenTo(sleep);
    window.updates().listenTo(network);
    QObject::connect(&window.fetch(), &ReportFetch::notReached, &network, &NetworkWatch::start);
    // A statement that appears by itself is told on the desktop, or by the tray icon.
    DesktopNotifications notifications;
    window.announceThrough(&notifications);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, [&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    window.Load();
    return QApplication::exec();
}
