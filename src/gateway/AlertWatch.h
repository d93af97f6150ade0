#pragma once
// The active alerts watched between passes, so a warning reaches its report within a minute
// of its issue rather than at the next pass.
//
// A poll asks once for each state the stations stand in (`/alerts/active?area=IL`), even
// while the cached list is fresh; the reply cache makes it a conditional request, which the
// service answers with a 304 while nothing changed. Each station of the state a pass has read
// takes the list into its record, and when the statement section that report would now have
// is not the one of its report in place, the report is composed again from the record and put
// in place. Every other report stays as it is. A request that fails follows the client's
// retry table and then leaves the stations with the alerts they had.
//
// The gateway stops the watch during a pass, which reads the alerts itself, and starts it
// again after: a poll never runs beside a pass.

#include "ApiClient.h"
#include "GatewayPass.h"
#include "ReportComposer.h"
#include "StationReadings.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <vector>

namespace cirrovane::gateway {

class AlertWatch : public QObject {
    Q_OBJECT
public:
    // `readings` and `shown` are the gateway's, as GatewayPass keeps them; `reportDir` receives
    // CODE.DAT.
    AlertWatch(ApiClient& api, std::vector<PassStation> stations,
               std::map<QString, StationReadings>& readings,
               std::map<QString, StatementSection>& shown, QString reportDir,
               std::function<QDateTime()> now, std::chrono::milliseconds interval,
               QObject* parent = nullptr);

    // Polls every interval from now on, the first an interval from now. A poll under way when
    // the watch stops still ends.
    void start();
    void stop();
    [[nodiscard]] bool started() const { return m_timer.isActive(); }

    // Polls now, unless the watch is stopped or a poll is under way (false then);
    // pollFinished follows.
    bool poll();
    [[nodiscard]] bool polling() const { return m_pending > 0; }

signals:
    void pollFinished();
    // One journal line, without its time, for each alert a rewritten report gained or lost:
    // "alert SPI: Tornado Warning sent 2026-05-14T16:02:00-05:00", "alert SPI: Tornado
    // Warning ended".
    void news(const QString& line);

private:
    void take(const QString& area, const std::vector<std::size_t>& members, const ApiReply& reply);
    void tell(const QString& code, const StatementSection& before, const StatementSection& after);

    ApiClient& m_api;
    std::vector<PassStation> m_stations;
    std::map<QString, StationReadings>& m_readings;
    std::map<QString, StatementSection>& m_shown;
    QString m_reportDir;
    std::function<QDateTime()> m_now;
    QTimer m_timer;
    std::size_t m_pending = 0;
    QSet<QString> m_failing;        // the areas whose last poll failed, so a failure is logged once
    QHash<QString, QString> m_kept; // why a station's report could not be rewritten, by code
};

} // namespace cirrovane::gateway
