// cirrovane-bench-update: the real main window, offscreen, running Update All against a
// Gopher server on 127.0.0.1.
//   cirrovane-bench-update --port P [--cycles N] [--warmup N] [--hidden] [--paints] CODE...
// prints for every measured cycle, one a line, the time from the call of RefreshCities to
// the hand-over to the tray and the process's CPU time over the cycle, in microseconds. --hidden
// never shows the window, so nothing is painted: what is left is the fetching and the reading.
// --paints writes to standard error how many paint events each widget received during the measured
// cycles.
//   cirrovane-bench-update --widgets
// prints the window's widget mix (see WidgetMix.h) and, on a second line, its widget count.

#include "AppServices.h"
#include "Beep.h"
#include "Clock.h"
#include "MessageBoxes.h"
#include "PaintCounter.h"
#include "SettingsStore.h"
#include "StampingTray.h"
#include "Timer.h"
#include "WidgetMix.h"
#include "frmCirrovane.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

// Notes every box instead of showing it: a box means a fetch failed and the run is void.
class NotedBoxes final : public MessageBoxes {
public:
    void inform(QWidget*, const QString& text) override { texts << text; }
    QStringList texts;
};

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    quint16 port = 0;
    int cycles = 20;
    int warmup = 3;
    bool mix = false;
    bool hidden = false;
    bool paints = false;
    QStringList codes;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--port") && i + 1 < args.size())
            port = quint16(args[++i].toUInt());
        else if (args[i] == QLatin1String("--cycles") && i + 1 < args.size())
            cycles = args[++i].toInt();
        else if (args[i] == QLatin1String("--warmup") && i + 1 < args.size())
            warmup = args[++i].toInt();
        else if (args[i] == QLatin1String("--widgets"))
            mix = true;
        else if (args[i] == QLatin1String("--hidden"))
            hidden = true;
        else if (args[i] == QLatin1String("--paints"))
            paints = true;
        else
            codes << args[i];
    }
    if (!mix && (port == 0 || codes.isEmpty() || codes.size() > frmCirrovane::kSlots)) {
        std::fputs("usage: cirrovane-bench-update --port P [--cycles N] [--warmup N] [--hidden] "
                   "[--paints] CODE...\n"
                   "       cirrovane-bench-update --widgets\n",
                   stderr);
        return 2;
    }

    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(QStringLiteral("Cirrovane.ini")));
    settings.WriteSetting(QStringLiteral("NumSelectedCities"), QString::number(codes.size()));
    for (int i = 0; i < codes.size(); ++i)
        settings.WriteSetting(QStringLiteral("City%1").arg(i),
                              QStringLiteral("City %1, Bench [%1]").arg(codes[i]));
    NotedBoxes boxes;
    SystemClock clock;
    SystemTimer refreshTimer;
    SystemBeep beep;
    StampingTray tray;
    frmCirrovane window(AppServices{settings, boxes, clock, refreshTimer, beep, tray, QString(),
                                    ServerAddress{QStringLiteral("127.0.0.1"), port, {}}, [] {}});
    if (mix) {
        std::printf("%s\n%lld\n", qPrintable(WidgetMix(window)),
                    static_cast<long long>(window.findChildren<QWidget*>().size()));
        return 0;
    }

    if (!hidden)
        window.show();
    QApplication::processEvents();
    PaintCounter counter;
    for (int cycle = 0; cycle < warmup + cycles; ++cycle) {
        if (paints && cycle == warmup)
            app.installEventFilter(&counter);
        tray.handedOver.reset();
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        window.RefreshCities();
        const std::clock_t cpuEnd = std::clock();
        const bool allRead = window.cities().toTry().isEmpty();
        if (!tray.handedOver || !boxes.texts.isEmpty() || !allRead) {
            std::fprintf(stderr, "cirrovane-bench-update: the cycle failed: %s\n",
                         qPrintable(boxes.texts.join(QLatin1String("; "))));
            return 1;
        }
        if (cycle >= warmup)
            std::printf(
                "%lld %lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(*tray.handedOver - start)
                        .count()),
                static_cast<long long>((cpuEnd - cpuStart) * 1000000 / CLOCKS_PER_SEC));
        // The repaints the cycle asked for, outside the measured time as in the app, where
        // they follow the hand-over.
        if (paints && cycle == warmup + cycles - 1)
            app.removeEventFilter(&counter);
        QApplication::processEvents();
    }
    for (auto it = counter.paints.cbegin(); it != counter.paints.cend(); ++it)
        std::fprintf(stderr, "%s %.1f\n", qPrintable(it.key()), double(*it) / cycles);
    return 0;
}
