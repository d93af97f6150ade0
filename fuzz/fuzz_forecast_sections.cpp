// Any bytes as a forecast text, read on any weekday: no crash, and the boxes follow the
// panel's shape.
#include "ForecastSections.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using cirrovane::ForecastBox;
using cirrovane::fuzz::Check;

namespace {

bool isPeriodHeading(const std::string& h) {
    return h.size() >= 4 && h.front() == ' ' && h.ends_with("...");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto r = cirrovane::ReadForecastSections(text, data[0] % 7 + 1, "DTW");

    const bool statement = text.find("Special weather statement") != std::string_view::npos ||
                           text.find("Winter weather statement") != std::string_view::npos;
    Check(r.Statement.has_value() == statement);

    std::size_t shown = 0;
    for (const ForecastBox& box : r.Boxes) {
        if (!box.Shown) {
            Check(box.HeadingText.empty() && box.BoxText.empty());
            continue;
        }
        Check(&box == &r.Boxes[shown]); // shown boxes come first, without gaps
        ++shown;
        Check(box.BoxText.empty() || (box.BoxText.front() != ' ' && box.BoxText.back() != ' '));
    }

    if (r.Title == "For DTW N/A") {
        Check(shown == 0);
        return 0;
    }
    Check(r.Title.starts_with("For DTW as of "));
    Check(shown >= 1);

    // Period boxes first, then either the extended forecast, the note, or nothing when
    // five periods were found.
    const bool extended = text.find("State extended forecast") != std::string_view::npos;
    const ForecastBox& last = r.Boxes[shown - 1];
    std::size_t periods = shown;
    if (extended) {
        Check(last.HeadingText == "State Extended Forecast");
        --periods;
    } else if (last.HeadingText.empty()) {
        Check(last.BoxText == "Extended forecast not available.");
        --periods;
    } else {
        Check(shown == 5);
    }
    Check(periods <= (extended ? 4u : 5u));
    for (std::size_t k = 0; k < periods; ++k)
        Check(isPeriodHeading(r.Boxes[k].HeadingText));
    return 0;
}
