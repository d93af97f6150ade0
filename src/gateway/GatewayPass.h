#pragma once
// One pass over the chosen stations: fetch each station's readings into its record, compose
// the report from the record, and put it in place, or keep the old one and say why.
//
// A station no longer served loses the report the gateway put in place for it, at the end of
// the first pass without it (StaleReports.h).
//
// A report is put in place as soon as its station is composed, and the stations are taken a
// few at a time in the pass's order, so the first ones are written within a second or two of
// the start, not at the end of a pass over hundreds: a few more stations are under way than
// the API client has requests in flight, which keeps its slots busy.
//
// A warning waits for no other part: when the observation or the forecast cannot be had or is
// refused, the report is written with that part's last good reading from the station's record
// (under its own time), else the reply the cache holds from before, else with the part said
// to be unavailable, and the summary names the part kept. A field the observation and its
// history lack keeps the last good reading of it, or is N/A. Only when the station or the
// alerts cannot be had at all does the old report stay.

#include "AlertFeed.h"
#include "ApiClient.h"
#include "ReportComposer.h"
#include "StaleReports.h"
#include "StationLookup.h"
#include "StationReadings.h"
#include "StationReport.h"

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace cirrovane::gateway {

struct PassStation {
    StationPlace place;
    QString stationId; // empty when the id list has none: the station is skipped
};

struct StationOutcome {
    enum class Status { Written, Unchanged, Kept, Skipped };
    QString code;
    Status status = Status::Kept;
    QString reason;
    // Of a report written or unchanged: "forecast: HTTP 500 after 3 tries, the last good one
    // kept; observation 83 h old"
    QString note;
    // What the note says, as a record: the parts written from an earlier reading, and the
    // time of an observation over kOldObservationSecs old (invalid otherwise).
    QStringList partsKept;
    QDateTime oldObservation;
};

class GatewayPass : public QObject {
    Q_OBJECT
public:
    // `reportDir` receives CODE.DAT. `readings` holds each station's record by its code, kept
    // by the caller from one pass to the next (a map, so a record stays where it is while others
    // are added): a part is replaced only by a reply read right. `shown` receives the statement
    // section of each report put in place (written, or found as it was), by code.
    // The alerts of each state come from `alerts`, which the alert watch shares.
    // `first` names the report codes taken before all others, in this order (PassOrder).
    GatewayPass(ApiClient& api, AlertFeed& alerts, StationLookup& lookup, QString reportDir,
                std::vector<PassStation> stations, std::map<QString, StationReadings>& readings,
                std::map<QString, StatementSection>& shown, std::function<QDateTime()> now,
                const QStringList& first = {}, QObject* parent = nullptr);

    // Stations under way at once: twice the API client's four requests in flight.
    static constexpr std::size_t kStationsAtOnce = 8;

    void start();

    // In the order of the stations given.
    [[nodiscard]] const std::vector<StationOutcome>& outcomes() const { return m_outcomes; }
    // True when a report was kept because of a failure.
    [[nodiscard]] bool anyKept() const;
    // The reports of stations no longer served that this pass found, removed or not.
    [[nodiscard]] const std::vector<StaleReport>& stale() const { return m_stale; }

signals:
    void stationDone(int done, int total, const QString& code);
    void finished();
    // A journal line for an alert a report put in place gained, updated or lost
    // (AlertJournal.h).
    void news(const QString& line);

private:
    struct Work;

    void startNext();
    void startStation(std::size_t index);
    void fetchReadings(const std::shared_ptr<Work>& work);
    void completeStation(const std::shared_ptr<Work>& work);
    void conclude(std::size_t index, StationOutcome::Status status, const QString& reason,
                  const QString& note = {});
    void finish();

    ApiClient& m_api;
    AlertFeed& m_alerts;
    StationLookup& m_lookup;
    QString m_reportDir;
    QString m_folderProblem; // why no report can be written this pass
    std::vector<PassStation> m_stations;
    std::vector<std::size_t> m_order; // indices into m_stations, in the order they are taken
    std::size_t m_started = 0;        // of m_order
    std::map<QString, StationReadings>& m_readings;
    std::map<QString, StatementSection>& m_shown;
    std::function<QDateTime()> m_now;
    std::vector<StationOutcome> m_outcomes;
    std::vector<StaleReport> m_stale;
    int m_done = 0;
};

// The order a pass takes `stations` in, as indices: those whose code `first` names, in its
// order, then the others as given.
[[nodiscard]] std::vector<std::size_t> PassOrder(const std::vector<PassStation>& stations,
                                                 const QStringList& first);

} // namespace cirrovane::gateway
