#include "AlertWatch.h"

#include "AlertJournal.h"
#include "ApiPaths.h"
#include "GatewayLog.h"
#include "ReportFile.h"

namespace cirrovane::gateway {

using std::chrono::milliseconds;

AlertWatch::AlertWatch(AlertFeed& feed, std::vector<PassStation> stations,
                       std::map<QString, StationReadings>& readings,
                       std::map<QString, StatementSection>& shown, QString reportDir,
                       std::function<QDateTime()> now, milliseconds interval, QObject* parent)
    : QObject(parent), m_feed(feed), m_stations(std::move(stations)), m_readings(readings),
      m_shown(shown), m_reportDir(std::move(reportDir)), m_now(std::move(now)),
      m_interval(interval) {}

std::map<QString, std::vector<std::size_t>> AlertWatch::stationsByArea() const {
    // The stations a pass has read, by the state of their forecast zone, as a pass asks.
    std::map<QString, std::vector<std::size_t>> byArea;
    for (std::size_t i = 0; i < m_stations.size(); ++i) {
        const auto found = m_readings.find(m_stations[i].place.code);
        if (found == m_readings.end() || !found->second.station.read.isValid())
            continue;
        const QString area = paths::AreaOf(found->second.station.value.forecastZone);
        if (!area.isEmpty())
            byArea[area].push_back(i);
    }
    return byArea;
}

void AlertWatch::start() {
    for (const auto& [area, members] : stationsByArea()) {
        if (m_timers.contains(area))
            continue;
        auto timer = std::make_unique<QTimer>();
        // Qt's timers run on the monotonic clock: a change of the wall clock moves no poll. A
        // precise one never fires early, so the service is asked no more often than the
        // interval.
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(true);
        connect(timer.get(), &QTimer::timeout, this,
                [this, area = area] { pollArea(area, [this, area] { schedule(area); }); });
        m_timers[area] = std::move(timer);
        schedule(area);
    }
}

void AlertWatch::schedule(const QString& area) {
    // The feed's turn may come later than the interval: after a Retry-After, or a pass's ask.
    m_timers.at(area)->start(std::max(m_interval, m_feed.wait(area)));
}

bool AlertWatch::poll() {
    std::vector<QString> due;
    for (const auto& [area, members] : stationsByArea())
        if (m_feed.wait(area) == milliseconds(0))
            due.push_back(area);
    if (due.empty())
        return false;
    auto pending = std::make_shared<std::size_t>(due.size());
    for (const QString& area : due)
        pollArea(area, [this, pending] {
            if (--*pending == 0)
                emit pollFinished();
        });
    return true;
}

void AlertWatch::pollArea(const QString& area, std::function<void()> then) {
    if (m_feed.wait(area) > milliseconds(0)) {
        then();
        return;
    }
    m_feed.fetch(area, [this, area, then = std::move(then)](const AreaAlerts& list) {
        take(area, list);
        then();
    });
}

void AlertWatch::take(const QString& area, const AreaAlerts& list) {
    if (!list.read.isValid() || !list.failure.isEmpty())
        return; // the feed said why; the alerts read before stand
    const QDateTime now = m_now();
    const auto byArea = stationsByArea();
    const auto members = byArea.find(area);
    if (members == byArea.end())
        return;
    for (const std::size_t index : members->second) {
        const PassStation& station = m_stations[index];
        StationReadings& readings = m_readings[station.place.code];
        readings.alerts = {list.alerts, list.read};
        ComposedReport report = ComposeReport(station.place, readings, now);
        const auto before = m_shown.find(station.place.code);
        if (before != m_shown.end() && before->second.sameStatement(report.statements)) {
            // An update in the same words leaves the report as it is, but the alerts it
            // gives are the new messages: later ones name these.
            for (const QString& line :
                 AlertJournalLines(station.place.code, before->second, report.statements))
                emit news(line);
            before->second = std::move(report.statements);
            continue;
        }
        const ReportWrite written =
            report.text
                ? WriteReportFile(ReportFilePath(m_reportDir, station.place.code), *report.text)
                : ReportWrite{WriteResult::Failed, report.reason};
        if (written.result == WriteResult::Failed) {
            // Tried again at every poll: told once, and again when the reason changes.
            if (m_kept.value(station.place.code) != written.reason)
                qCWarning(lcGateway).noquote()
                    << station.place.code << "alerts changed, report kept:" << written.reason;
            m_kept.insert(station.place.code, written.reason);
            continue;
        }
        m_kept.remove(station.place.code);
        const StatementSection shown =
            before == m_shown.end() ? StatementSection{} : before->second;
        for (const QString& line : AlertJournalLines(station.place.code, shown, report.statements))
            emit news(line);
        m_shown[station.place.code] = std::move(report.statements);
    }
}

} // namespace cirrovane::gateway
