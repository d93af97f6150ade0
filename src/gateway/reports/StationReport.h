#pragma once
// The fields of one station's report from the weather API's records, in the layout the app
// reads: the readings converted, the forecast periods headed, the service's text made safe.

#include "ApiModel.h"
#include "ReportLayout.h"
#include "Statements.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>
#include <string>

namespace cirrovane::gateway {

// A period's text and the current conditions have limits of their own, so the statement and
// the extended forecast are all a report's size cut (ReportFit.h) has to shorten.
inline constexpr std::size_t kMaxPeriodBytes = 1500;    // the longest real ones hold about 600
inline constexpr std::size_t kMaxConditionsBytes = 100; // "Thunderstorms and Rain and Fog/Mist"

// A time from the service later than the pass by more than this is refused: clocks differ a
// little, a reply from the future does not.
inline constexpr qint64 kFutureToleranceSecs = 10 * 60;
// An observation older than this is still written, under its own time, and named in the
// pass's summary.
inline constexpr qint64 kOldObservationSecs = 2 * 3600;

struct StationPlace {
    QString code;  // "SPI"
    QString city;  // from the locations file, UTF-8
    QString state; // "Illinois"
};

// The extended section of a report whose forecast cannot be written.
inline constexpr std::string_view kForecastUnavailable = "FORECAST NOT AVAILABLE.";

struct ReportDraft {
    // The statement and the extended forecast are whole: FitReport cuts them to the report's
    // size. Always given: a part that cannot be written is said to be unavailable.
    std::optional<ReportFields> fields;
    QString reason; // why it is absent
    // "observation 83 h old", "no temperature", "forecast not available"
    QString note;
};

// `observation` is already filled from the history; `statement` is SelectStatement's of the
// zone's active alerts. `now` is the pass's time: it heads the forecast periods
// (ForecastHeadings.h).
//
// Nothing the observation or the forecast lacks keeps the statement out of the report:
// without an observation (an invalid time) or with one from the future, the observation line
// is N/A throughout, under the report's own time; a field the observation lacks is N/A (the
// temperature too); a forecast without periods (none could be had), from the future or whose
// periods cannot be headed is written as no period and kForecastUnavailable. The note says
// which.
[[nodiscard]] ReportDraft DraftReport(const StationPlace& place, const QTimeZone& zone,
                                      const Observation& observation, const ZoneForecast& forecast,
                                      const Statement& statement, const QDateTime& now);

// "4 PM CST" and "05 FEB 97": the header's time (to the nearest hour) and date.
[[nodiscard]] std::pair<std::string, std::string> HeaderTime(const QDateTime& when,
                                                             const QTimeZone& zone);

// "330 AM CST MON FEB 3 1997".
[[nodiscard]] std::string IssueTime(const QDateTime& when, const QTimeZone& zone);

} // namespace cirrovane::gateway
