#include "GatewayPass.h"

#include "ReportFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSaveFile>

namespace cirrovane::gateway {

namespace {

struct StationMeta {
    QTimeZone zone;
    QString forecastZone;
};

QString MetaPath(const QString& outDir, const QString& stationId) {
    return outDir + QStringLiteral("/.gateway-cache/stations/") + stationId +
           QStringLiteral(".json");
}

std::optional<StationMeta> ReadMeta(const QJsonObject& station) {
    const QJsonObject p = station.value("properties").toObject();
    StationMeta meta{QTimeZone(p.value("timeZone").toString().toUtf8()),
                     p.value("forecast").toString().section(QLatin1Char('/'), -1)};
    if (!meta.zone.isValid() || meta.forecastZone.isEmpty())
        return std::nullopt;
    return meta;
}

// The station's time zone and forecast zone never change: read once, kept for later passes.
std::optional<StationMeta> LoadMeta(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ReadMeta(QJsonDocument::fromJson(file.readAll()).object());
}

void SaveMeta(const QString& path, const StationMeta& meta) {
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QJsonObject p{{"timeZone", QString::fromUtf8(meta.zone.id())},
                        {"forecast", QStringLiteral("/zones/forecast/") + meta.forecastZone}};
    file.write(QJsonDocument(QJsonObject{{"properties", p}}).toJson(QJsonDocument::Compact));
    file.commit();
}

} // namespace

struct GatewayPass::Work {
    std::size_t index = 0;
    StationMeta meta;
    int pending = 0;
    QString failure;
    Observation observation;
    QJsonObject forecast;
    QJsonObject alerts;
};

GatewayPass::GatewayPass(ApiClient& api, QString outDir, std::vector<PassStation> stations,
                         std::function<QDateTime()> now, QObject* parent)
    : QObject(parent), m_api(api), m_outDir(std::move(outDir)), m_stations(std::move(stations)),
      m_now(std::move(now)) {}

bool GatewayPass::anyKept() const {
    return std::any_of(m_outcomes.begin(), m_outcomes.end(), [](const StationOutcome& o) {
        return o.status == StationOutcome::Status::Kept;
    });
}

void GatewayPass::start() {
    m_outcomes.assign(m_stations.size(), {});
    m_done = 0;
    QDir().mkpath(m_outDir + QStringLiteral("/um-weather"));
    if (m_stations.empty()) {
        QMetaObject::invokeMethod(this, &GatewayPass::finished, Qt::QueuedConnection);
        return;
    }
    for (std::size_t i = 0; i < m_stations.size(); ++i) {
        m_outcomes[i].code = m_stations[i].place.code;
        startStation(i);
    }
}

void GatewayPass::startStation(std::size_t index) {
    const PassStation& station = m_stations[index];
    if (station.stationId.isEmpty()) {
        QMetaObject::invokeMethod(
            this,
            [this, index] {
                conclude(index, StationOutcome::Status::Skipped, QStringLiteral("no station id"));
            },
            Qt::QueuedConnection);
        return;
    }
    auto work = std::make_shared<Work>();
    work->index = index;
    const QString metaPath = MetaPath(m_outDir, station.stationId);
    if (const auto meta = LoadMeta(metaPath)) {
        work->meta = *meta;
        fetchReadings(work);
        return;
    }
    m_api.get(QStringLiteral("/stations/") + station.stationId, [this, work,
                                                                 metaPath](const ApiReply& reply) {
        const auto meta = reply.ok ? ReadMeta(reply.json.object()) : std::nullopt;
        if (!meta) {
            const QString why = reply.ok ? QStringLiteral("station has no time zone "
                                                          "or forecast zone")
                                         : reply.error;
            conclude(work->index, StationOutcome::Status::Kept, QStringLiteral("station: ") + why);
            return;
        }
        SaveMeta(metaPath, *meta);
        work->meta = *meta;
        fetchReadings(work);
    });
}

void GatewayPass::fetchReadings(const std::shared_ptr<Work>& work) {
    const QString station = QStringLiteral("/stations/") + m_stations[work->index].stationId;
    const QString zone = work->meta.forecastZone;
    auto failed = [work](const char* what, const ApiReply& reply) {
        if (!reply.ok && work->failure.isEmpty())
            work->failure = QLatin1String(what) + QStringLiteral(": ") + reply.error;
        return !reply.ok;
    };
    auto settle = [this, work] {
        if (--work->pending == 0)
            completeStation(work);
    };
    work->pending = 3;
    m_api.get(station + QStringLiteral("/observations/latest"),
              [this, work, failed, settle, station](const ApiReply& reply) {
                  if (failed("observation", reply))
                      return settle();
                  work->observation = ReadObservation(reply.json.object());
                  if (!work->observation.incomplete())
                      return settle();
                  m_api.get(station + QStringLiteral("/observations?limit=12"),
                            [this, work, failed, settle](const ApiReply& history) {
                                if (!failed("earlier observations", history))
                                    work->observation = FillFromHistory(
                                        work->observation,
                                        history.json.object().value("features").toArray(), m_now());
                                settle();
                            });
              });
    m_api.get(QStringLiteral("/zones/forecast/") + zone + QStringLiteral("/forecast"),
              [work, failed, settle](const ApiReply& reply) {
                  if (!failed("forecast", reply))
                      work->forecast = reply.json.object();
                  settle();
              });
    m_api.get(QStringLiteral("/alerts/active?zone=") + zone,
              [work, failed, settle](const ApiReply& reply) {
                  if (!failed("alerts", reply))
                      work->alerts = reply.json.object();
                  settle();
              });
}

void GatewayPass::completeStation(const std::shared_ptr<Work>& work) {
    using Status = StationOutcome::Status;
    if (!work->failure.isEmpty())
        return conclude(work->index, Status::Kept, work->failure);
    const PassStation& station = m_stations[work->index];
    const ComposedReport report = ComposeReport(station.place, work->meta.zone, work->observation,
                                                work->forecast, work->alerts, m_now());
    if (!report.text)
        return conclude(work->index, Status::Kept, report.reason);
    const QString path =
        m_outDir + QStringLiteral("/um-weather/") + station.place.code + QStringLiteral(".DAT");
    switch (WriteReportFile(path, *report.text)) {
    case WriteResult::Written:
        return conclude(work->index, Status::Written, {});
    case WriteResult::Unchanged:
        return conclude(work->index, Status::Unchanged, {});
    case WriteResult::Failed:
        break;
    }
    conclude(work->index, Status::Kept, QStringLiteral("cannot write ") + path);
}

void GatewayPass::conclude(std::size_t index, StationOutcome::Status status,
                           const QString& reason) {
    m_outcomes[index].status = status;
    m_outcomes[index].reason = reason;
    ++m_done;
    emit stationDone(m_done, static_cast<int>(m_stations.size()), m_outcomes[index].code);
    if (m_done == static_cast<int>(m_stations.size()))
        emit finished();
}

QString PassSummary(const std::vector<StationOutcome>& outcomes) {
    using Status = StationOutcome::Status;
    int written = 0;
    int unchanged = 0;
    QStringList kept;
    QStringList skipped;
    for (const StationOutcome& o : outcomes) {
        switch (o.status) {
        case Status::Written:
            ++written;
            break;
        case Status::Unchanged:
            ++unchanged;
            break;
        case Status::Kept:
            kept << o.code + QStringLiteral(": ") + o.reason;
            break;
        case Status::Skipped:
            skipped << o.code + QStringLiteral(": ") + o.reason;
            break;
        }
    }
    QString out = QStringLiteral("written %1, unchanged %2, kept %3")
                      .arg(written)
                      .arg(unchanged)
                      .arg(kept.size());
    if (!kept.isEmpty())
        out += QStringLiteral(" (") + kept.join(QStringLiteral("; ")) + QLatin1Char(')');
    if (!skipped.isEmpty())
        out += QStringLiteral(", skipped %1 (%2)")
                   .arg(skipped.size())
                   .arg(skipped.join(QStringLiteral("; ")));
    return out;
}

} // namespace cirrovane::gateway
