#pragma once
// One station's passes against the fake weather API, for the tests of what a pass meets on
// the way: the fake serving Springfield, the out folder, and passes run by one gateway with
// short limits. A test may mount a small disk in the out folder (test_owned_files).

#include "FakeWeatherApi.h"
#include "Gateway.h"
#include "GatewayTestSupport.h"
#include "LocationsFile.h"
#include "StationIds.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <sys/mount.h>

namespace gateway_test {

using namespace cirrovane;
using namespace cirrovane::gateway;
using namespace std::chrono_literals;

struct Rig {
    Rig() : api(kData) { api.serveStation("KSPI"); }
    // Unmounted before the folder they are in goes.
    ~Rig() {
        while (!mounts.isEmpty())
            ::umount2(QFile::encodeName(mounts.takeLast()).constData(), MNT_DETACH);
    }

    // A tmpfs of 512 KiB at `path`.
    bool mountSmallDisk(const QString& path) {
        QDir().mkpath(path);
        if (::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, "size=512k") != 0)
            return false;
        mounts << path;
        return true;
    }

    StationOutcome run(int passes = 1) {
        GatewayConfig config;
        config.outDir = out;
        config.api = QUrl(api.baseUrl());
        config.contact = "ops@example.org";
        QStringList unknown;
        config.stations =
            SelectStations(ReadLocations(ReadFile(kData + "/locations.txt").toStdString()),
                           ReadStationIds(ReadFile(kData + "/ids.txt")), {"SPI"}, unknown);
        config.now = [] { return kNow; };
        config.limits = limits;
        Gateway gateway(std::move(config));
        for (int i = 0; i < passes; ++i) {
            QSignalSpy finished(&gateway, &Gateway::passFinished);
            gateway.startPass();
            if (!finished.wait(30000))
                qWarning("pass did not finish");
        }
        summary = gateway.summary();
        details = gateway.details();
        return gateway.outcomes().at(0);
    }

    [[nodiscard]] QString path(const QString& relative) const { return out + "/" + relative; }
    [[nodiscard]] QString report() const { return path("um-weather/SPI.DAT"); }
    [[nodiscard]] QString stationRecord() const {
        return path(".gateway-cache/stations/KSPI.json");
    }
    [[nodiscard]] QStringList cacheEntries() const {
        QStringList found;
        QDirIterator it(path(".gateway-cache/http"), QDir::AllEntries | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (it.fileName().endsWith(".d"))
                found << it.filePath();
        }
        return found;
    }

    QTemporaryDir dir;
    FakeWeatherApi api;
    QString out = dir.path();
    ApiLimits limits = [] {
        ApiLimits l;
        l.backoff = 20ms;
        l.timeout = 2s;
        return l;
    }();
    QString summary;
    QStringList details; // the last pass's line a station
    QStringList mounts;
};

using Headers = QList<QPair<QByteArray, QByteArray>>;

inline FakeWeatherApi::Reply Reply(int status, QByteArray body, Headers headers = {}) {
    FakeWeatherApi::Reply r;
    r.status = status;
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
}

} // namespace gateway_test
