#include "StationLookup.h"

#include "ApiPaths.h"
#include "GatewayLog.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace cirrovane::gateway {

StationLookup::StationLookup(ApiClient& api, QString folder)
    : m_api(api), m_folder(std::move(folder)) {}

QString StationLookup::pathFor(const QString& stationId) const {
    return m_folder + QLatin1Char('/') + stationId + QStringLiteral(".json");
}

void StationLookup::find(const QString& stationId, Callback done) {
    QFile kept(pathFor(stationId));
    if (kept.open(QIODevice::ReadOnly)) {
        const Parsed<StationInfo> station = ReadStation(QJsonDocument::fromJson(kept.readAll()));
        if (station.value)
            return done(station);
    }
    m_api.get(paths::Station(stationId),
              [this, stationId, done = std::move(done)](const ApiReply& reply) {
                  if (!reply.ok())
                      return done(Parsed<StationInfo>::refused(reply.reason));
                  const Parsed<StationInfo> station = ReadStation(reply.json);
                  if (station.value)
                      keep(stationId, *station.value);
                  done(station);
              });
}

// A station that cannot be kept is asked for again next pass: the pass goes on.
void StationLookup::keep(const QString& stationId, const StationInfo& station) const {
    const QString path = pathFor(stationId);
    QSaveFile file(path);
    const QByteArray bytes = StationRecord(station).toJson(QJsonDocument::Compact);
    if (!QDir().mkpath(m_folder) || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes) != bytes.size() || !file.commit())
        qCWarning(lcGateway).noquote()
            << "cannot keep the station record" << path << "-" << file.errorString();
}

} // namespace cirrovane::gateway
