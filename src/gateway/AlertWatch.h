#pragma once
// The active alerts watched beside the passes, so a warning reaches its report within a
// minute of its issue rather than at the next pass.
//
// Each state the stations stand in is polled on a timer of its own
// (`/alerts/active?area=IL`, through the AlertFeed the passes share), every interval and
// never before the feed allows: one state's wait or slow reply moves no other state's polls.
// Each station of the state a pass has read takes the list into its record, and when the
// statement section that report would now have is not the one of its report in place, the
// report is composed again from the record and put in place. Every other report stays as it
// is. A request that fails leaves the stations with the alerts they had.
//
// The watch runs beside the passes, on the same event loop: a pass waiting on the forecast
// holds no poll back. Both compose from the same record and put a report in place whole.

#include "AlertFeed.h"
#include "GatewayPass.h"
#include "ReportComposer.h"
#include "StationReadings.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace cirrovane::gateway {

class AlertWatch : public QObject {
    Q_OBJECT
public:
    // `readings` and `shown` are the gateway's, as GatewayPass keeps them; `reportDir` receives
    // CODE.DAT.
    AlertWatch(AlertFeed& feed, std::vector<PassStation> stations,
               std::map<QString, StationReadings>& readings,
               std::map<QString, StatementSection>& shown, QString reportDir,
               std::function<QDateTime()> now, std::chrono::milliseconds interval,
               QObject* parent = nullptr);

    // Watches every state a pass has read a station of, each a poll an interval from now;
    // a state already watched keeps its schedule. Called after each pass, for the states it
    // added.
    void start();
    [[nodiscard]] bool started() const { return !m_timers.empty(); }

    // Polls every state now whose turn it is (AlertFeed::wait); pollFinished follows once
    // they have answered. False when no state may be asked now.
    bool poll();

signals:
    void pollFinished();
    // A journal line for an alert a rewritten report gained, updated or lost (AlertJournal.h).
    void news(const QString& line);

private:
    [[nodiscard]] std::map<QString, std::vector<std::size_t>> stationsByArea() const;
    void pollArea(const QString& area, std::function<void()> then);
    void schedule(const QString& area);
    void take(const QString& area, const AreaAlerts& list);

    AlertFeed& m_feed;
    std::vector<PassStation> m_stations;
    std::map<QString, StationReadings>& m_readings;
    std::map<QString, StatementSection>& m_shown;
    QString m_reportDir;
    std::function<QDateTime()> m_now;
    std::chrono::milliseconds m_interval;
    std::map<QString, std::unique_ptr<QTimer>> m_timers; // by state
    QHash<QString, QString> m_kept; // why a station's report could not be rewritten, by code
};

} // namespace cirrovane::gateway
