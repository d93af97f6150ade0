#include "ObservationTime.h"

#include "AsciiText.h"
#include "ReportMarkers.h"
#include "ReportTime.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

namespace cirrovane {

namespace {

using namespace std::chrono;

// The words of a piece, split at single or repeated spaces; false when there are not
// exactly `N`.
template <std::size_t N>
bool Words(std::string_view piece, std::array<std::string_view, N>& words) {
    std::size_t count = 0;
    while (!piece.empty()) {
        const std::size_t start = piece.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        piece.remove_prefix(start);
        const std::size_t end = std::min(piece.find(' '), piece.size());
        if (count == N)
            return false;
        words[count++] = piece.substr(0, end);
        piece.remove_prefix(end);
    }
    return count == N;
}

// A number written with `minDigits` to `maxDigits` digits and nothing else.
std::optional<int> Digits(std::string_view text, std::size_t minDigits, std::size_t maxDigits) {
    if (text.size() < minDigits || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.front() == '-' ||
        text.front() == '+')
        return std::nullopt;
    return value;
}

// "05 FEB 97" or "05 FEB 1997".
std::optional<year_month_day> ReadDate(std::string_view piece, int nowYear) {
    std::array<std::string_view, 3> words;
    if (!Words(piece, words))
        return std::nullopt;
    const auto day = Digits(words[0], 1, 2);
    const auto month = layout::MonthOfAbbreviation(words[1]);
    auto yearNumber = Digits(words[2], 4, 4);
    if (!yearNumber) {
        const auto twoDigits = Digits(words[2], 2, 2);
        if (!twoDigits)
            return std::nullopt;
        // Of the three centuries around now, the one nearest to it.
        const int century = nowYear - ((nowYear % 100) + 100) % 100;
        int best = century - 100 + *twoDigits;
        for (int candidate : {century + *twoDigits, century + 100 + *twoDigits})
            if (std::abs(candidate - nowYear) < std::abs(best - nowYear))
                best = candidate;
        yearNumber = best;
    }
    if (!day || !month)
        return std::nullopt;
    const year_month_day date{year{*yearNumber}, std::chrono::month{unsigned(*month)},
                              std::chrono::day{unsigned(*day)}};
    return date.ok() ? std::optional(date) : std::nullopt;
}

// "4 PM CST", or with the minutes as the issue-time line gives them, "430 PM CST": the time
// after midnight in the zone, and the zone's offset from UTC.
std::optional<std::pair<minutes, minutes>> ReadTime(std::string_view piece) {
    std::array<std::string_view, 3> words;
    if (!Words(piece, words))
        return std::nullopt;
    const auto clock = Digits(words[0], 1, 4);
    const auto offset = layout::ZoneOffsetMinutes(words[2]);
    const bool am = layout::EqualIgnoringAsciiCase(words[1], "AM");
    if (!clock || !offset || (!am && !layout::EqualIgnoringAsciiCase(words[1], "PM")))
        return std::nullopt;
    const int hour = words[0].size() <= 2 ? *clock : *clock / 100;
    const int minute = words[0].size() <= 2 ? 0 : *clock % 100;
    if (hour < 1 || hour > 12 || minute > 59)
        return std::nullopt;
    // 12 AM is midnight and 12 PM noon.
    const int hour24 = hour % 12 + (am ? 0 : 12);
    return std::pair{minutes(hour24 * 60 + minute), minutes(*offset)};
}

} // namespace

std::optional<sys_seconds> ReadObservationTime(std::string_view dateTime, sys_seconds now) {
    const std::size_t split = dateTime.find(layout::kLineEnd);
    if (split == std::string_view::npos)
        return std::nullopt;
    const int nowYear = int(year_month_day{floor<days>(now)}.year());
    const auto date = ReadDate(dateTime.substr(0, split), nowYear);
    const auto time = ReadTime(dateTime.substr(split + layout::kLineEnd.size()));
    if (!date || !time)
        return std::nullopt;
    return sys_days{*date} + time->first - time->second;
}

} // namespace cirrovane
