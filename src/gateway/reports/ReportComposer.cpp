#include "ReportComposer.h"

#include "ObservationFill.h"
#include "ReportFit.h"
#include "StationAlerts.h"

namespace cirrovane::gateway {

ComposedReport ComposeReport(const StationPlace& place, const StationReadings& readings,
                             const QDateTime& now) {
    Observation observation = FillFromHistory(readings.latest.value, readings.history.value);
    QString kept;
    if (const QStringList taken = FillFromEarlier(observation, readings.lastGood.value);
        !taken.isEmpty())
        kept = QStringLiteral("%1 from %2 kept")
                   .arg(taken.join(QStringLiteral(", ")),
                        readings.lastGood.read.isValid()
                            ? QStringLiteral("the observation of ") +
                                  readings.lastGood.value.time.toUTC().toString(Qt::ISODate)
                            : QStringLiteral("the report before"));
    const StationInfo& station = readings.station.value;
    const std::vector<Alert> mine = StationAlerts(readings.alerts.value, station);
    StatementSection section{SelectStatement(mine, now, station.zone), {}};
    for (const Alert* alert : AlertsInForce(mine, now))
        section.alerts.push_back(*alert);
    ReportDraft draft = DraftReport(place, readings.station.value.zone, observation,
                                    readings.forecast.value, section.statement, now);
    if (!draft.fields)
        return {std::nullopt, draft.reason, {}, std::move(section)};
    QStringList notes;
    for (const QString& note : {kept, draft.note})
        if (!note.isEmpty())
            notes << note;
    return {FitReport(std::move(*draft.fields)),
            {},
            notes.join(QStringLiteral("; ")),
            std::move(section)};
}

} // namespace cirrovane::gateway
