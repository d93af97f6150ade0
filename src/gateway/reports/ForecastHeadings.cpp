#include "ForecastHeadings.h"

#include "PeriodHeadings.h"

namespace cirrovane::gateway {

namespace {

enum class Kind { Overnight, Day, Night };

Kind KindOf(const QString& name) {
    const QString lower = name.trimmed().toLower();
    if (lower == QLatin1String("overnight"))
        return Kind::Overnight;
    if (lower.contains(QLatin1String("night")) || lower.contains(QLatin1String("evening")))
        return Kind::Night;
    return Kind::Day;
}

} // namespace

std::string ApartFromHeadings(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 3) == "..." && !out.empty() && out.back() >= 'A' && out.back() <= 'Z')
            out += ' ';
        out += text[i];
    }
    return out;
}

std::vector<ReportPeriod> AssignHeadings(const std::vector<NamedPeriod>& periods,
                                         QDate stationToday) {
    std::vector<ReportPeriod> out;
    int day = 0;
    std::optional<Kind> previous;
    std::string overnight;
    for (const NamedPeriod& period : periods) {
        const Kind kind = KindOf(period.name);
        if (previous && kind != Kind::Overnight) {
            const bool nextDay = (kind == Kind::Day && *previous == Kind::Night) ||
                                 (kind == *previous && kind != Kind::Overnight);
            day += nextDay ? 1 : 0;
        }
        previous = kind;
        if (kind == Kind::Overnight) {
            overnight = period.text;
            continue;
        }
        std::string heading;
        if (day == 0 && kind == Kind::Day)
            heading = period.name.trimmed().compare(QLatin1String("This Afternoon"),
                                                    Qt::CaseInsensitive) == 0
                          ? layout::kThisAfternoon
                          : layout::kToday;
        else if (day == 0)
            heading = layout::kTonight;
        else {
            const std::string_view weekday =
                layout::WeekdayName(stationToday.addDays(day).dayOfWeek());
            heading = kind == Kind::Night ? layout::NightHeading(weekday) : std::string(weekday);
        }
        std::string text = period.text;
        if (!overnight.empty()) {
            text = "OVERNIGHT: " + overnight + " " + heading + ": " + text;
            overnight.clear();
        }
        out.push_back({heading, text});
    }
    if (!overnight.empty()) // nothing followed the overnight period
        out.push_back({std::string(layout::kToday), "OVERNIGHT: " + overnight});
    return out;
}

PeriodSplit SplitPeriods(std::vector<ReportPeriod> periods) {
    PeriodSplit split;
    if (periods.size() <= 5) {
        split.boxed = std::move(periods);
        return split;
    }
    std::string extended;
    for (std::size_t i = 4; i < periods.size(); ++i) {
        if (!extended.empty())
            extended += ' ';
        extended += periods[i].Heading + "..." + periods[i].Text;
    }
    periods.resize(4);
    split.boxed = std::move(periods);
    split.extended = std::move(extended);
    return split;
}

} // namespace cirrovane::gateway
