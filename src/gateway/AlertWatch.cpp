#include "AlertWatch.h"

#include "ApiPaths.h"
#include "GatewayLog.h"
#include "ReportFile.h"

namespace cirrovane::gateway {

namespace {

// The service's words made fit for one journal line: no control characters, not too long.
QString JournalText(const QString& text) {
    QString out = text.simplified();
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QLatin1Char(' ');
    constexpr qsizetype kLongest = 120;
    if (out.size() > kLongest)
        out = out.left(kLongest) + QStringLiteral("...");
    return out;
}

// What tells one alert from another: its id, else (the service always gives one) its event
// and when it was sent.
QString AlertKey(const Alert& alert) {
    return alert.id.isEmpty() ? alert.event + QLatin1Char('\n') + alert.sent : alert.id;
}

} // namespace

AlertWatch::AlertWatch(ApiClient& api, std::vector<PassStation> stations,
                       std::map<QString, StationReadings>& readings,
                       std::map<QString, StatementSection>& shown, QString reportDir,
                       std::function<QDateTime()> now, std::chrono::milliseconds interval,
                       QObject* parent)
    : QObject(parent), m_api(api), m_stations(std::move(stations)), m_readings(readings),
      m_shown(shown), m_reportDir(std::move(reportDir)), m_now(std::move(now)) {
    // Qt's timers run on the monotonic clock: a change of the wall clock moves no poll. A
    // precise one never fires early, so the service is asked no more often than the interval.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &AlertWatch::poll);
}

void AlertWatch::start() {
    m_timer.start();
}

void AlertWatch::stop() {
    m_timer.stop();
}

bool AlertWatch::poll() {
    if (!started() || polling())
        return false;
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
    if (byArea.empty()) {
        QMetaObject::invokeMethod(this, &AlertWatch::pollFinished, Qt::QueuedConnection);
        return true;
    }
    m_pending = byArea.size();
    for (auto& [area, members] : byArea) {
        m_api.get(
            paths::ActiveAlerts(area),
            [this, area, members = std::move(members)](const ApiReply& reply) {
                take(area, members, reply);
                if (--m_pending == 0)
                    emit pollFinished();
            },
            // A list the service says stays fresh for minutes may change within them: a
            // warning is news at once.
            ApiClient::Freshness::AskAgain);
    }
    return true;
}

void AlertWatch::take(const QString& area, const std::vector<std::size_t>& members,
                      const ApiReply& reply) {
    const Parsed<std::vector<Alert>> read =
        reply.ok() ? ReadAlerts(reply.json) : Parsed<std::vector<Alert>>::refused(reply.reason);
    if (!read.value) {
        if (!m_failing.contains(area))
            qCWarning(lcGateway).noquote() << "alerts of" << area << "not watched:" << read.refusal
                                           << "- the alerts read before stand";
        m_failing.insert(area);
        return;
    }
    if (m_failing.remove(area))
        qCInfo(lcGateway).noquote() << "alerts of" << area << "watched again";
    const QDateTime now = m_now();
    for (const std::size_t index : members) {
        const PassStation& station = m_stations[index];
        StationReadings& readings = m_readings[station.place.code];
        readings.alerts = {*read.value, now};
        ComposedReport report = ComposeReport(station.place, readings, now);
        const auto before = m_shown.find(station.place.code);
        if (before != m_shown.end() && before->second.sameStatement(report.statements))
            continue;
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
        tell(station.place.code, before == m_shown.end() ? StatementSection{} : before->second,
             report.statements);
        m_shown[station.place.code] = std::move(report.statements);
    }
}

void AlertWatch::tell(const QString& code, const StatementSection& before,
                      const StatementSection& after) {
    QSet<QString> had;
    for (const Alert& alert : before.alerts)
        had.insert(AlertKey(alert));
    QSet<QString> has;
    QSet<QString> updated; // the earlier messages a new one takes the place of
    for (const Alert& alert : after.alerts) {
        has.insert(AlertKey(alert));
        if (!had.contains(AlertKey(alert)))
            emit news(QStringLiteral("alert %1: %2 sent %3")
                          .arg(code, JournalText(alert.event), JournalText(alert.sent)));
        for (const QString& earlier : alert.references)
            updated.insert(earlier);
    }
    for (const Alert& alert : before.alerts) {
        if (!has.contains(AlertKey(alert)) && !updated.contains(alert.id))
            emit news(QStringLiteral("alert %1: %2 ended").arg(code, JournalText(alert.event)));
    }
}

} // namespace cirrovane::gateway
