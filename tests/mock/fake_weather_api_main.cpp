// The local fake of the weather API as a program, for checking scripts offline: every
// station of the station-id list answers with the Springfield fixtures of tests/data/gateway
// (zone ILZ051, its forecast and a special weather statement). Prints its base URL, then
// serves until killed.
//
//   cirrovane-fake-weather-api STATIONS_FILE [DELAY_MS]

#include "FakeWeatherApi.h"
#include "StationIds.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QFile ids(args.value(1));
    if (!ids.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: cirrovane-fake-weather-api STATIONS_FILE [DELAY_MS]\n");
        return 2;
    }
    FakeWeatherApi api(QStringLiteral(CIRROVANE_TEST_DATA "/gateway"));
    api.setDelay(std::chrono::milliseconds(args.value(2).toInt()));
    for (const QString& id : cirrovane::gateway::ReadStationIds(ids.readAll()))
        api.serveStation(id, QStringLiteral("special"), QStringLiteral("KSPI"));
    std::printf("%s\n", qPrintable(api.baseUrl()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
