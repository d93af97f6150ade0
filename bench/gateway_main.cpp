// One gateway pass over every station of the city list against the local fake of the
// weather API with 50 ms added to each reply, then a second pass right after it. Prints
// key=value lines: wall time against the floor requests x 50 ms / 4, requests and bytes of
// each pass, and peak resident memory. The fake answers from a thread of its own, so the
// gateway's work never delays a reply and only the gateway's own time is measured.

#include "FakeWeatherApi.h"
#include "Gateway.h"
#include "LocationsFile.h"
#include "StationIds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <sys/resource.h>

using namespace cirrovane;
using namespace cirrovane::gateway;

namespace {

QByteArray ReadAll(const char* path) {
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    QMetaObject::invokeMethod(
        &serverContext, [api] { delete api; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_kib=%ld\n", usage.ru_maxrss);
    return 0;
}
