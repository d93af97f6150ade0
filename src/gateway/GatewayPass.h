#pragma once
// One pass over the chosen stations: fetch each station's readings into its record, compose
// the report from the record, and put it in place, or keep the old one and say why.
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
};

class GatewayPass : public QObject {
    Q_OBJECT
public:
    // `reportDir` receives CODE.DAT. `readings` holds each station's record by its code, kept
    // by the caller from one pass to the next (a map, so a record stays where it is while others
    // are added): a part is replaced only by a reply read right. `shown` receives the statement
    // section of each report put in place (written, or found as it was), by code.
    // The alerts of each state come from `alerts`, which the alert watch shares.
    GatewayPass(ApiClient& api, AlertFeed& alerts, StationLookup& lookup, QString reportDir,
                std::vector<PassStation> stations, std::map<QString, StationReadings>& readings,
                std::map<QString, StatementSection>& shown, std::function<QDateTime()> now,
                QObject* parent = nullptr);

    void start();

    // In the order of the stations given.
    [[nodiscard]] const std::vector<StationOutcome>& outcomes() const { return m_outcomes; }
    // True when a report was kept because of a failure.
    [[nodiscard]] bool anyKept() const;

signals:
    void stationDone(int done, int total, const QString& code);
    void finished();
    // A journal line for an alert a report put in place gained, updated or lost
    // (AlertJournal.h).
    void news(const QString& line);

private:
    struct Work;

    void startStation(std::size_t index);
    void fetchReadings(const std::shared_ptr<Work>& work);
    void completeStation(const std::shared_ptr<Work>& work);
    void conclude(std::size_t index, StationOutcome::Status status, const QString& reason,
                  const QString& note = {});

    ApiClient& m_api;
    AlertFeed& m_alerts;
    StationLookup& m_lookup;
    QString m_reportDir;
    QString m_folderProblem; // why no report can be written this pass
    std::vector<PassStation> m_stations;
    std::map<QString, StationReadings>& m_readings;
    std::map<QString, StatementSection>& m_shown;
    std::function<QDateTime()> m_now;
    std::vector<StationOutcome> m_outcomes;
    int m_done = 0;
};

// "written 3, unchanged 1, kept 1 (BOS: HTTP 500 after 3 tries), skipped 1 (XYZ: no station
// id); SLC: observation 83 h old"
[[nodiscard]] QString PassSummary(const std::vector<StationOutcome>& outcomes);

} // namespace cirrovane::gateway
