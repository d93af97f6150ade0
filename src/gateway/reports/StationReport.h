#pragma once
// One station's report from the weather API's replies, in the layout the app reads.

#include "ApiModel.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>
#include <string>

namespace cirrovane::gateway {

// Reports stay below this size; a longer statement or extended forecast is cut short.
inline constexpr std::size_t kMaxReportBytes = 32 * 1024 - 1;

struct StationPlace {
    QString code;  // "SPI"
    QString city;  // from the locations file, UTF-8
    QString state; // "Illinois"
};

struct ComposedReport {
    std::optional<std::string> text; // absent when the report must be kept
    QString reason;                  // why it is absent
};

// `observation` is already filled from the history; `alerts` are the zone's active alerts.
// `now` dates the forecast periods.
[[nodiscard]] ComposedReport ComposeReport(const StationPlace& place, const QTimeZone& zone,
                                           const Observation& observation,
                                           const ZoneForecast& forecast,
                                           const std::vector<Alert>& alerts, const QDateTime& now);

// "4 PM CST" and "05 FEB 97": the header's time (to the nearest hour) and date.
[[nodiscard]] std::pair<std::string, std::string> HeaderTime(const QDateTime& when,
                                                             const QTimeZone& zone);

// "330 AM CST MON FEB 3 1997".
[[nodiscard]] std::string IssueTime(const QDateTime& when, const QTimeZone& zone);

} // namespace cirrovane::gateway
