#pragma once
// The gateway put together in one place: the API client over its reply cache, the station
// records kept between passes, each station's readings (kept in memory from one pass to the
// next, so a report can be composed again when one part changes), the report folder, the
// stations, the clock and the watch of the alerts beside the passes. The program, its tests and
// its bench all run passes through this.
//
// Under DIR (the --out folder): um-weather/CODE.DAT, the reports; .gateway-cache/http, the
// API's replies; .gateway-cache/stations, each station's time zone and forecast zone.

#include "AlertFeed.h"
#include "AlertWatch.h"
#include "ApiClient.h"
#include "GatewayPass.h"
#include "StationLookup.h"

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace cirrovane::gateway {

struct GatewayConfig {
    QString outDir;
    QUrl api;
    QString contact; // sent in the User-Agent; empty when none was given
    // Where the reader of the journal sets the contact: the option for a command line, the
    // settings file's line for the service.
    QString contactSetting = QStringLiteral("--contact");
    std::vector<PassStation> stations;
    // The report codes each pass takes first. By default the six cities the app's sample set
    // and the run script choose, which a new installation is most likely to show first.
    QStringList first{QStringLiteral("SPI"), QStringLiteral("BOS"), QStringLiteral("PHX"),
                      QStringLiteral("BUF"), QStringLiteral("DTW"), QStringLiteral("DEN")};
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    ApiLimits limits;
    // How often the alerts are polled beside the passes (AlertWatch.h); absent: never.
    std::optional<std::chrono::milliseconds> alertWatch;
    // The least time between two requests for one state's alerts, retries included
    // (AlertFeed.h): two a minute.
    std::chrono::milliseconds alertSpacing{30000};
};

class Gateway : public QObject {
    Q_OBJECT
public:
    explicit Gateway(GatewayConfig config, QObject* parent = nullptr);

    // One pass over every station; passFinished follows, and the alert watch, if any, watches
    // the states the pass read. Not while a pass runs. The watch goes on beside the pass.
    void startPass();

    [[nodiscard]] const std::vector<StationOutcome>& outcomes() const { return m_pass.outcomes(); }
    [[nodiscard]] bool anyKept() const { return m_pass.anyKept(); }
    // The last pass's summary line, without its time: PassSummary, and the missing contact
    // address when there is none.
    [[nodiscard]] QString summary() const;
    // The last pass's lines of news, one a station at most (PassDetails): what changed since
    // the pass before it.
    [[nodiscard]] const QStringList& details() const { return m_details; }
    [[nodiscard]] const ApiClient& api() const { return m_api; }
    // What the service last said of the station with this report code, as the last report of
    // it was composed from; null before a pass has read any of it.
    [[nodiscard]] const StationReadings* readings(const QString& code) const;
    // Null when the configuration asks for none.
    [[nodiscard]] AlertWatch* alertWatch() { return m_watch.get(); }

signals:
    void stationDone(int done, int total, const QString& code);
    void passFinished();
    // The journal's alert lines, of the passes and the watch (AlertJournal.h).
    void alertNews(const QString& line);

private:
    void endPass();

    QString m_contact;
    QString m_contactSetting;
    ApiClient m_api;
    StationLookup m_lookup;
    AlertFeed m_feed;
    std::map<QString, StationReadings> m_readings; // by report code
    std::map<QString, StatementSection> m_shown;   // of each report in place, by code
    GatewayPass m_pass;
    std::vector<StationOutcome> m_lastOutcomes; // the pass before the last
    QStringList m_details;
    std::unique_ptr<AlertWatch> m_watch;
};

} // namespace cirrovane::gateway
