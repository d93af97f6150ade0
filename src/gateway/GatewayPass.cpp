#include "GatewayPass.h"

#include "AlertJournal.h"
#include "ApiPaths.h"
#include "GatewayLog.h"
#include "ObservationFill.h"
#include "OwnedFiles.h"
#include "ReportComposer.h"
#include "ReportFile.h"

#include <QFileInfo>

namespace cirrovane::gateway {

namespace {

// Puts the record a reply holds into `into`, read at `now`, and says whether it did; a
// request that failed or a reply refused leaves `into` as it was, and the first failure of a
// station is the reason the summary gives.
template <typename T>
bool Take(const ApiReply& reply, Parsed<T> (*read)(const QJsonDocument&), const char* what,
          Reading<T>& into, const QDateTime& now, QString& failure) {
    Parsed<T> parsed = reply.ok() ? read(reply.json) : Parsed<T>::refused(reply.reason);
    if (!parsed.value) {
        if (failure.isEmpty())
            failure = QLatin1String(what) + QStringLiteral(": ") + parsed.refusal;
        return false;
    }
    into = {std::move(*parsed.value), now};
    return true;
}

// As Take, for a part a warning must not wait for (the observation, the forecast): when the
// reply fails or is refused, the record's last good reading of the part stays, under its own
// time; without one, the reply the cache holds from before is read (a gateway started during
// an outage, or a single pass run by itself); without that either, the part is left out and
// the report says it is unavailable. `kept` says which, and a failure is never one.
template <typename T>
void TakeOrFallBack(const ApiReply& reply, Parsed<T> (*read)(const QJsonDocument&),
                    const char* what, Reading<T>& into, const QDateTime& now,
                    const std::function<std::optional<QJsonDocument>()>& stored,
                    QStringList& kept) {
    QString why;
    if (Take(reply, read, what, into, now, why))
        return;
    if (into.read.isValid()) {
        kept << why + QStringLiteral(", the last good one kept");
        return;
    }
    if (const std::optional<QJsonDocument> before = stored()) {
        if (Parsed<T> earlier = read(*before); earlier.value) {
            into = {std::move(*earlier.value), now};
            kept << why + QStringLiteral(", the one stored before used");
            return;
        }
    }
    kept << why + QStringLiteral(", not available");
}

} // namespace

struct GatewayPass::Work {
    std::size_t index = 0;
    StationReadings* readings = nullptr; // the station's record, in m_readings
    int pending = 0;
    QString failure;
    QStringList kept; // the parts written from an earlier reading, and why
};

GatewayPass::GatewayPass(ApiClient& api, AlertFeed& alerts, StationLookup& lookup,
                         QString reportDir, std::vector<PassStation> stations,
                         std::map<QString, StationReadings>& readings,
                         std::map<QString, StatementSection>& shown, std::function<QDateTime()> now,
                         const QStringList& first, QObject* parent)
    : QObject(parent), m_api(api), m_alerts(alerts), m_lookup(lookup),
      m_reportDir(std::move(reportDir)), m_stations(std::move(stations)),
      m_order(PassOrder(m_stations, first)), m_readings(readings), m_shown(shown),
      m_now(std::move(now)) {}

std::vector<std::size_t> PassOrder(const std::vector<PassStation>& stations,
                                   const QStringList& first) {
    std::vector<std::size_t> order;
    order.reserve(stations.size());
    std::vector<bool> taken(stations.size(), false);
    for (const QString& code : first) {
        for (std::size_t i = 0; i < stations.size(); ++i) {
            if (!taken[i] && stations[i].place.code == code) {
                order.push_back(i);
                taken[i] = true;
            }
        }
    }
    for (std::size_t i = 0; i < stations.size(); ++i)
        if (!taken[i])
            order.push_back(i);
    return order;
}

bool GatewayPass::anyKept() const {
    return std::any_of(m_outcomes.begin(), m_outcomes.end(), [](const StationOutcome& o) {
        return o.status == StationOutcome::Status::Kept;
    });
}

void GatewayPass::start() {
    m_outcomes.assign(m_stations.size(), {});
    m_stale.clear();
    m_done = 0;
    // Should this fail, every report is kept and the summary says why.
    const QFileInfo folder(m_reportDir);
    m_folderProblem = MakeOwnedFolder(folder.path(), folder.fileName());
    if (!m_folderProblem.isEmpty())
        qCWarning(lcGateway).noquote() << "no report written:" << m_folderProblem;
    if (m_stations.empty()) {
        QMetaObject::invokeMethod(this, &GatewayPass::finish, Qt::QueuedConnection);
        return;
    }
    for (std::size_t i = 0; i < m_stations.size(); ++i)
        m_outcomes[i].code = m_stations[i].place.code;
    m_started = 0;
    while (m_started < std::min(kStationsAtOnce, m_order.size()))
        startNext();
}

void GatewayPass::startNext() {
    if (m_started < m_order.size())
        startStation(m_order[m_started++]);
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
    work->readings = &m_readings[station.place.code];
    m_lookup.find(station.stationId, [this, work](const Parsed<StationInfo>& found) {
        if (!found.value)
            return conclude(work->index, StationOutcome::Status::Kept,
                            QStringLiteral("station: ") + found.refusal);
        work->readings->station = {*found.value, m_now()};
        fetchReadings(work);
    });
}

void GatewayPass::fetchReadings(const std::shared_ptr<Work>& work) {
    const QString stationId = m_stations[work->index].stationId;
    const QString zone = work->readings->station.value.forecastZone;
    StationReadings& r = *work->readings;
    auto settle = [this, work] {
        if (--work->pending == 0)
            completeStation(work);
    };
    work->pending = 3;
    auto stored = [this](const QString& path) {
        return [this, path] { return m_api.stored(path); };
    };
    const QString latestPath = paths::LatestObservation(stationId);
    m_api.get(latestPath, [this, work, &r, settle, stationId, stored,
                           fromCache = stored(latestPath)](const ApiReply& reply) {
        TakeOrFallBack(reply, ReadObservation, "observation", r.latest, m_now(), fromCache,
                       work->kept);
        if (!r.latest.read.isValid() || !r.latest.value.incomplete())
            return settle();
        const QString historyPath = paths::RecentObservations(stationId);
        m_api.get(historyPath, [this, work, &r, settle,
                                fromCache = stored(historyPath)](const ApiReply& history) {
            TakeOrFallBack(history, ReadObservations, "earlier observations", r.history, m_now(),
                           fromCache, work->kept);
            settle();
        });
    });
    // A zone the API does not know (any more) came from the station's kept record.
    auto unknownZone = [this, stationId](const ApiReply& reply) {
        if (reply.error == ApiError::HttpError)
            m_lookup.forget(stationId);
    };
    const QString forecastPath = paths::ZoneForecast(zone);
    m_api.get(forecastPath, [this, work, &r, settle, unknownZone,
                             fromCache = stored(forecastPath)](const ApiReply& reply) {
        unknownZone(reply);
        TakeOrFallBack(reply, ReadZoneForecast, "forecast", r.forecast, m_now(), fromCache,
                       work->kept);
        settle();
    });
    // The state's whole list, not the forecast zone's: storm-based warnings are filed under
    // counties with a polygon and red flag warnings under fire-weather zones, which the
    // service does not map to forecast zones. The list is the same for every station of the
    // state: the feed asks once for them all, and the composer keeps the station's own
    // (StationAlerts.h). `point=` would ask for a list per station, and leave the choice of
    // what covers a station to the service's mapping.
    m_alerts.fetch(
        paths::AreaOf(zone),
        [this, work, &r, settle](const AreaAlerts& list) {
            if (!list.read.isValid()) {
                if (work->failure.isEmpty())
                    work->failure = QStringLiteral("alerts: ") + list.failure;
            } else {
                r.alerts = {list.alerts, list.read};
                if (!list.failure.isEmpty())
                    work->kept << QStringLiteral("alerts: %1, the list of %2 kept")
                                      .arg(list.failure, list.read.toUTC().toString(Qt::ISODate));
            }
            settle();
        },
        ApiClient::Freshness::AsStored);
}

void GatewayPass::completeStation(const std::shared_ptr<Work>& work) {
    using Status = StationOutcome::Status;
    if (!work->failure.isEmpty())
        return conclude(work->index, Status::Kept, work->failure);
    const PassStation& station = m_stations[work->index];
    StationReadings& r = *work->readings;
    const QString reportPath = ReportFilePath(m_reportDir, station.place.code);
    if (const Observation own = FillFromHistory(r.latest.value, r.history.value); own.celsius) {
        r.lastGood = {own, r.latest.read};
    } else if (!r.lastGood.value.time.isValid() && r.latest.read.isValid()) {
        // A gateway that has read no temperature yet (a pass run by itself) takes the one
        // of the report written before; its reading time is unknown.
        if (const auto fahrenheit = ReportedFahrenheit(reportPath)) {
            r.lastGood.value.time = r.latest.value.time;
            r.lastGood.value.celsius = (*fahrenheit - 32) * 5.0 / 9.0;
        }
    }
    const ComposedReport report = ComposeReport(station.place, r, m_now());
    if (!report.text)
        return conclude(work->index, Status::Kept, report.reason);
    if (!m_folderProblem.isEmpty())
        return conclude(work->index, Status::Kept, m_folderProblem);
    const ReportWrite written = WriteReportFile(reportPath, *report.text);
    QStringList notes = work->kept;
    if (!report.note.isEmpty())
        notes << report.note;
    StationOutcome& outcome = m_outcomes[work->index];
    outcome.partsKept = work->kept;
    const QDateTime observed = work->readings->latest.value.time;
    if (observed.secsTo(m_now()) > kOldObservationSecs)
        outcome.oldObservation = observed;
    if (written.result != WriteResult::Failed) {
        StatementSection& shown = m_shown[station.place.code];
        for (const QString& line : AlertJournalLines(station.place.code, shown, report.statements))
            emit news(line);
        shown = report.statements;
    }
    switch (written.result) {
    case WriteResult::Written:
        return conclude(work->index, Status::Written, {}, notes.join(QStringLiteral("; ")));
    case WriteResult::Unchanged:
        return conclude(work->index, Status::Unchanged, {}, notes.join(QStringLiteral("; ")));
    case WriteResult::Failed:
        break;
    }
    conclude(work->index, Status::Kept, written.reason);
}

void GatewayPass::conclude(std::size_t index, StationOutcome::Status status, const QString& reason,
                           const QString& note) {
    m_outcomes[index].status = status;
    m_outcomes[index].reason = reason;
    m_outcomes[index].note = note;
    ++m_done;
    emit stationDone(m_done, static_cast<int>(m_stations.size()), m_outcomes[index].code);
    if (m_done == static_cast<int>(m_stations.size()))
        finish();
    else
        startNext();
}

void GatewayPass::finish() {
    // With a folder the pass could not write, nothing is known of what stands in it.
    if (m_folderProblem.isEmpty()) {
        QStringList served;
        QStringList placed;
        for (std::size_t i = 0; i < m_stations.size(); ++i) {
            served << m_stations[i].place.code;
            if (m_outcomes[i].status == StationOutcome::Status::Written ||
                m_outcomes[i].status == StationOutcome::Status::Unchanged)
                placed << m_stations[i].place.code;
        }
        // Beside the reply cache and the station records, out of the Gopher server's sight.
        const QString list =
            QFileInfo(m_reportDir).path() + QStringLiteral("/.gateway-cache/reports");
        StaleSweep sweep = RemoveStaleReports(m_reportDir, list, served, placed);
        if (!sweep.problem.isEmpty())
            qCWarning(lcGateway).noquote()
                << "cannot keep the list of the reports written:" << sweep.problem;
        m_stale = std::move(sweep.reports);
    }
    emit finished();
}

} // namespace cirrovane::gateway
