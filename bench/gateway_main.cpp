// One gateway pass over every station of the city list against the local fake of the
// weather API with 50 ms added to each reply, then a second pass right after it. Prints
// key=value lines: wall time against the floor requests x 50 ms / 4, requests and bytes of
// each pass, and peak resident memory.

#include "FakeWeatherApi.h"
#include "GatewayPass.h"
#include "LocationsFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace cirrovane;
using namespace cirrovane::gateway;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QFile file(QStringLiteral(CIRROVANE_LOCATIONS_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const auto cities = ReadLocations(file.readAll().toStdString());
    FakeWeatherApi api(QStringLiteral(CIRROVANE_TEST_DATA "/gateway"));
    api.setDelay(std::chrono::milliseconds(50));
    std::vector<StationSpec> stations;
    for (const LocationRecord& c : cities) {
        const QString code = QString::fromStdString(c.key);
        const QString id = "K" + code;
        stations.push_back({{code, QString::fromStdString(c.city), QString::fromStdString(c.state)}, id});
        api.serveFile("/stations/" + id, "station-KSPI.json");
        api.serveFile("/stations/" + id + "/observations/latest", "obs-KSPI-latest.json");
    }
    api.serveFile("/zones/forecast/ILZ051/forecast", "forecast-14.json");
    api.serveFile("/alerts/active?zone=ILZ051", "alerts-special.json");
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-24T21:00:00Z"), Qt::ISODate);
    QTemporaryDir dir;
    for (int round = 1; round <= 2; ++round) {
        ApiSettings settings;
        settings.base = QUrl(api.baseUrl());
        settings.userAgent = QStringLiteral("Cirrovane-gateway/bench (bench@example.org)");
        settings.cacheFolder = dir.filePath(".gateway-cache/http");
        settings.now = [now] { return now; };
        ApiClient client(settings);
        GatewayPass pass(client, dir.path(), stations, [now] { return now; });
        QSignalSpy finished(&pass, &GatewayPass::finished);
        QElapsedTimer timer;
        timer.start();
        pass.start();
        finished.wait(600000);
        const double wall = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        const double floor = static_cast<double>(client.requestsSent()) * 50.0 / 4.0;
        std::printf("pass%d_stations=%zu\npass%d_wall_ms=%.0f\npass%d_floor_ms=%.0f\n"
                    "pass%d_ratio=%.3f\npass%d_requests=%llu\npass%d_bytes=%llu\npass%d_summary=%s\n",
                    round, stations.size(), round, wall, round, floor, round,
                    floor > 0 ? wall / floor : 0.0, round,
                    static_cast<unsigned long long>(client.requestsSent()), round,
                    static_cast<unsigned long long>(client.bytesRead()), round,
                    qPrintable(PassSummary(pass.outcomes())));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_kib=%ld\n", usage.ru_maxrss);
    return 0;
}
