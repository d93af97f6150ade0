#pragma once
// Dating the zone forecast's periods and heading them as the forecast panel looks for them.
//
// A period's day comes from the forecast itself, never from the pass clock alone. The service's
// periods follow one another without a gap, each a day (6 AM to 6 PM) or a night (6 PM to
// 6 AM the next morning), so each is dated from the end of the one before it, the first from
// the issue time (`updated`) in the station's own time zone:
// - a weekday name ("Friday", "Friday Night") is the first such day or night from there on, so
//   a weekday is the next one on or after the issue date;
// - "Today", "This Afternoon" and "Rest Of Today" are the issue date's day; "Tonight", "This
//   Evening", "Overnight" and "Rest Of Tonight" its night, or, issued before noon, the night
//   that began the evening before (issued at 12:28 AM, "Rest Of Tonight" is the night in
//   progress). Such a name that falls anywhere else refuses the forecast;
// - another name (a holiday: "Christmas Day", "Columbus Day") is the next day, or the next
//   night when it says night or evening;
// - a combined period ("Monday and Monday Night", "Wednesday Night and Thursday", "Sunday
//   Night through Monday Night") runs from its first part to its last, each dated so.
//
// Headings then follow the station's local date when the pass runs. A period wholly over (its
// last night ended at 6 AM, its last day at 6 PM) is left out. Today's day is TODAY (THIS
// AFTERNOON when the service calls it so) and its night TONIGHT; later periods are the
// weekday's name, " NIGHT" added for a night, whatever the service called them ("Christmas
// Day" is FRIDAY). A period in progress goes under the heading of where it is now: TODAY for
// "Monday and Monday Night" on Monday morning. Between midnight and 6 AM the night in progress
// has no heading of its own before TODAY in the panel: its text opens the TODAY period, as
// "OVERNIGHT: ... TODAY: ...", so every period still lands in a box under its own day. A
// combined period takes the box of its first part, with its whole text; the periods after it
// keep their own days.

#include "ReportLayout.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>
#include <string>
#include <vector>

namespace cirrovane::gateway {

// A day, or the night that begins on its evening.
struct PeriodSlot {
    QDate date;
    bool night = false;
};

// From the first part of a period to its last (the same for a single period).
struct PeriodSpan {
    PeriodSlot first;
    PeriodSlot last;
};

struct DatedPeriods {
    std::vector<PeriodSpan> spans; // one a name; empty when refused
    QString refusal;
};

// The slots of the periods named, in order, for a forecast issued at `issued`.
[[nodiscard]] DatedPeriods DatePeriods(const std::vector<QString>& names, const QDateTime& issued,
                                       const QTimeZone& zone);

struct NamedPeriod {
    QString name;     // "Rest Of Today", "Christmas Day", "Overnight"
    std::string text; // Latin-1, one line
};

struct HeadedPeriods {
    std::vector<ReportPeriod> periods; // empty when refused
    QString refusal;                   // "every period is over (issued ...)"
};

// The periods not yet over at `now`, headed for the station's local date then.
[[nodiscard]] HeadedPeriods HeadPeriods(const std::vector<NamedPeriod>& periods,
                                        const QDateTime& issued, const QDateTime& now,
                                        const QTimeZone& zone);

// The periods the panel's boxes hold, and the rest as the state extended forecast line: all
// of them in boxes when five or fewer, else four in boxes (the fifth box then shows the
// extended forecast).
struct PeriodSplit {
    std::vector<ReportPeriod> boxed;
    std::optional<std::string> extended;
};
[[nodiscard]] PeriodSplit SplitPeriods(std::vector<ReportPeriod> periods);

} // namespace cirrovane::gateway
