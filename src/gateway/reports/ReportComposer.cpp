#include "ReportComposer.h"

#include "ObservationFill.h"
#include "ReportFit.h"
#include "StationAlerts.h"

namespace cirrovane::gateway {

ComposedReport ComposeReport(const StationPlace& place, const StationReadings& readings,
                             const QDateTime& now) {
    const Observation observation = FillFromHistory(readings.latest.value, readings.history.value);
    const StationInfo& station = readings.station.value;
    const std::vector<Alert> mine = StationAlerts(readings.alerts.value, station);
    StatementSection section{SelectStatement(mine, now, station.zone), {}};
    for (const Alert* alert : AlertsInForce(mine, now))
        section.alerts.push_back(*alert);
    ReportDraft draft = DraftReport(place, readings.station.value.zone, observation,
                                    readings.forecast.value, section.statement, now);
    if (!draft.fields)
        return {std::nullopt, draft.reason, {}, std::move(section)};
    return {FitReport(std::move(*draft.fields)), {}, draft.note, std::move(section)};
}

} // namespace cirrovane::gateway
