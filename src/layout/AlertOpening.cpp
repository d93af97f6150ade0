#include "AlertOpening.h"

#include <array>

namespace cirrovane::layout {

namespace {

constexpr std::array<std::string_view, 4> kSeverities{"extreme", "severe", "moderate", "minor"};
constexpr std::string_view kImmediate = "immediate";

bool KnownSeverity(std::string_view word) {
    for (const std::string_view known : kSeverities)
        if (word == known)
            return true;
    return false;
}

} // namespace

std::string AlertOpeningLine(const AlertOpening& opening) {
    std::string line(kAlertStart);
    for (const char c : opening.event)
        if (c != '(' && c != ')')
            line += c;
    std::string rating;
    if (KnownSeverity(opening.severity))
        rating = opening.severity;
    if (opening.immediate)
        rating += std::string(rating.empty() ? "" : ", ") + std::string(kImmediate);
    if (!rating.empty())
        line += " (" + rating + ")";
    line += kAlertUntil;
    line += opening.until.empty() ? kFurtherNotice : std::string_view(opening.until);
    return line;
}

std::optional<AlertOpening> ReadAlertOpening(const std::string_view whole) {
    std::string_view line = whole;
    if (!line.starts_with(kAlertStart))
        return std::nullopt;
    line.remove_prefix(kAlertStart.size());
    // The end's text never holds " until ", the event may.
    const std::size_t until = line.rfind(kAlertUntil);
    if (until == std::string_view::npos)
        return std::nullopt;
    AlertOpening out;
    const std::string_view end = line.substr(until + kAlertUntil.size());
    if (end != kFurtherNotice)
        out.until = std::string(end);
    std::string_view event = line.substr(0, until);
    if (event.ends_with(')')) {
        const std::size_t open = event.rfind(" (");
        if (open == std::string_view::npos)
            return std::nullopt;
        std::string_view rating = event.substr(open + 2, event.size() - open - 3);
        event = event.substr(0, open);
        const std::size_t comma = rating.find(", ");
        std::string_view first = rating.substr(0, comma);
        if (KnownSeverity(first)) {
            out.severity = std::string(first);
            rating =
                comma == std::string_view::npos ? std::string_view{} : rating.substr(comma + 2);
        }
        if (rating == kImmediate)
            out.immediate = true;
        else if (!rating.empty())
            return std::nullopt;
    }
    if (event.empty() || event.find_first_of("()") != std::string_view::npos)
        return std::nullopt;
    out.event = std::string(event);
    // Only a line as the writer lays it out is an opening: a rating in another order or a
    // blank end is the alert's own text.
    if (AlertOpeningLine(out) != whole)
        return std::nullopt;
    return out;
}

bool ReadsAsAlertLayout(std::string_view line) {
    return line.starts_with(kAlertStart) || line.starts_with(kInstructionStart);
}

} // namespace cirrovane::layout
