#pragma once
// Turning the zone forecast's period names into the headings the forecast panel looks for.
//
// The panel knows TODAY, THIS AFTERNOON, TONIGHT and the weekday names (with " NIGHT") of
// the seven days after today, and finds them only in that order. Each period's date is
// counted along the sequence from the station's local date when the pass runs: a day
// period after a night period is the next day. Today's periods are TODAY (THIS AFTERNOON
// when the service says so) and TONIGHT; later ones are the weekday's name, whatever the
// service called them ("Christmas Day" is THURSDAY). Between midnight and dawn the service
// starts with "Overnight", which has no heading of its own before TODAY: it is written at
// the start of the TODAY period, as "OVERNIGHT: ..." ahead of "TODAY: ...".

#include "ReportLayout.h"

#include <QDate>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace cirrovane::gateway {

struct NamedPeriod {
    QString name;     // "Rest Of Today", "Christmas Day", "Overnight"
    std::string text; // Latin-1, one line
};

// A period's text with a space put before each "..." that follows a capital letter: the
// panel finds a heading as " TONIGHT..." anywhere in the text, so an all-capitals text such
// as "SNOW... TONIGHT... RAIN" would otherwise cut its own box in two.
[[nodiscard]] std::string ApartFromHeadings(std::string_view text);

[[nodiscard]] std::vector<ReportPeriod> AssignHeadings(const std::vector<NamedPeriod>& periods,
                                                       QDate stationToday);

// The periods the panel's boxes hold, and the rest as the state extended forecast line: all
// of them in boxes when five or fewer, else four in boxes (the fifth box then shows the
// extended forecast).
struct PeriodSplit {
    std::vector<ReportPeriod> boxed;
    std::optional<std::string> extended;
};
[[nodiscard]] PeriodSplit SplitPeriods(std::vector<ReportPeriod> periods);

} // namespace cirrovane::gateway
