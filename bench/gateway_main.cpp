// One gateway pass over every station of the city list against the local fake of the
// weather API with 50 ms added to each reply, then a second pass right after it. Prints
// key=value lines: wall time against the floor requests x 50 ms / 4, requests and bytes of
// each pass, and peak resident memory. The fake answers from a thread of its own, so the
// gateway's work never delays a reply and only the gateway's own time is measured.
//
// Then, as --every runs them, many passes of one gateway over a few stations with no delay
// (the first argument, 300 when absent; 0 for none): resident memory and open files after the
// tenth pass and after the last, which must not grow.

#include "FakeWeatherApi.h"
#include "Gateway.h"
#include "LocationsFile.h"
#include "StationIds.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

using namespace cirrovane;
using namespace cirrovane::gateway;

namespace {

QByteArray ReadAll(const char* path) {
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

long ResidentKib() {
    const QList<QByteArray> fields = ReadAll("/proc/self/statm").split(' ');
    return fields.value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

qsizetype OpenFiles() {
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto cities = ReadLocations(ReadAll(CIRROVANE_LOCATIONS_FILE).toStdString());
    const QHash<QString, QString> ids = ReadStationIds(ReadAll(CIRROVANE_STATIONS_FILE));
    if (cities.empty() || ids.isEmpty())
        return 1;
    QStringList unknown;
    const std::vector<PassStation> stations = SelectStations(cities, ids, {}, unknown);

    QThread serverThread;
    QObject serverContext;
    serverContext.moveToThread(&serverThread);
    serverThread.start();
    FakeWeatherApi* api = nullptr;
    QMetaObject::invokeMethod(
        &serverContext,
        [&] {
            api = new FakeWeatherApi(QStringLiteral(CIRROVANE_TEST_DATA "/gateway"));
            api->setDelay(std::chrono::milliseconds(50));
            for (const PassStation& s : stations)
                api->serveStation(s.stationId, QStringLiteral("special"), QStringLiteral("KSPI"));
        },
        Qt::BlockingQueuedConnection);
    const QString base = api->baseUrl();

    const QDateTime now =
        QDateTime::fromString(QStringLiteral("2026-12-24T21:00:00Z"), Qt::ISODate);
    QTemporaryDir dir;
    for (int round = 1; round <= 2; ++round) {
        GatewayConfig config;
        config.outDir = dir.path();
        config.api = QUrl(base);
        config.contact = QStringLiteral("bench@example.org");
        config.stations = stations;
        config.now = [now] { return now; };
        Gateway gateway(std::move(config));
        QSignalSpy finished(&gateway, &Gateway::passFinished);
        QElapsedTimer timer;
        timer.start();
        gateway.startPass();
        finished.wait(600000);
        const double wall = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        const ApiClient& client = gateway.api();
        const double floor = static_cast<double>(client.requestsSent()) * 50.0 / 4.0;
        std::printf("pass%d_stations=%zu\npass%d_wall_ms=%.0f\npass%d_floor_ms=%.0f\n"
                    "pass%d_ratio=%.3f\npass%d_requests=%llu\npass%d_bytes=%llu\n"
                    "pass%d_summary=%s\n",
                    round, stations.size(), round, wall, round, floor, round,
                    floor > 0 ? wall / floor : 0.0, round,
                    static_cast<unsigned long long>(client.requestsSent()), round,
                    static_cast<unsigned long long>(client.bytesRead()), round,
                    qPrintable(gateway.summary()));
    }
    const int manyPasses = argc > 1 ? std::atoi(argv[1]) : 300;
    if (manyPasses > 10) {
        QMetaObject::invokeMethod(
            &serverContext, [api] { api->setDelay(std::chrono::milliseconds(0)); },
            Qt::BlockingQueuedConnection);
        GatewayConfig config;
        config.outDir = dir.path();
        config.api = QUrl(base);
        config.contact = QStringLiteral("bench@example.org");
        config.stations.assign(stations.begin(), stations.begin() + 8);
        config.now = [now] { return now; };
        Gateway gateway(std::move(config));
        for (int pass = 1; pass <= manyPasses; ++pass) {
            QMetaObject::invokeMethod(
                &serverContext, [api] { api->forgetRequests(); }, Qt::BlockingQueuedConnection);
            QSignalSpy finished(&gateway, &Gateway::passFinished);
            gateway.startPass();
            finished.wait(600000);
            if (pass == 10 || pass == manyPasses)
                std::printf("many_pass%s_rss_kib=%ld\nmany_pass%s_open_files=%lld\n",
                            pass == 10 ? "10" : "_last", ResidentKib(), pass == 10 ? "10" : "_last",
                            static_cast<long long>(OpenFiles()));
        }
        std::printf("many_passes=%d\nmany_summary=%s\n", manyPasses, qPrintable(gateway.summary()));
    }
    QMetaObject::invokeMethod(
        &serverContext, [api] { delete api; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_kib=%ld\n", usage.ru_maxrss);
    return 0;
}
