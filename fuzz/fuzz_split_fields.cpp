// Any text with any limit and delimiter: the fields must be exactly the first separator-free
// runs of the text, never empty, never more than the limit, and elements past the limit
// must stay untouched.
#include "FuzzCheck.h"
#include "SplitFields.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using cirrovane::fuzz::Check;

namespace {

// Picks the delimiter from `choice % 6`. Cases 1 and 2 take bytes of the text itself, so the
// delimiter usually occurs in it, and they fall back to 'x' past its end. For example, choice 7
// gives 7 % 6 = 1, a one-character delimiter equal to the text's first byte.
std::string delimiterFor(std::uint8_t choice, const std::uint8_t* data, std::size_t size) {
    const auto at = [&](std::size_t i) { return i < size ? static_cast<char>(data[i]) : 'x'; };
    switch (choice % 6) {
    case 0:
        return "";
    case 1:
        return std::string(1, at(0));
    case 2:
        return std::string{at(0), at(1)};
    case 3:
        return "dEfAuLt";
    case 4:
        return " ";
    default:
        return "DEFAULTS";
    }
}

// The model split: a character separates only when the delimiter is exactly one character equal to
// it, or when spaces separate and it is a space. With "a,,b" and ",", it gives {"a", "b"}, and
// repeated separators add no empty run.
std::vector<std::string> runs(const std::string& text, const std::string& delimiter,
                              bool spaceSeparates) {
    std::vector<std::string> out;
    bool inRun = false;
    for (const char c : text) {
        const bool sep =
            (delimiter.size() == 1 && c == delimiter[0]) || (spaceSeparates && c == ' ');
        if (sep) {
            inRun = false;
        } else {
            if (!inRun)
                out.emplace_back();
            inRun = true;
            out.back() += c;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // 0 to 15 fields; with zero, nothing may be stored.
    const auto maxFields = static_cast<std::int16_t>(data[0] % 16);
    const auto flags = data[1];
    const bool spaceSeparates = (flags & 1) != 0;
    // The shift drops the space bit, so the delimiter choice and the space flag vary
    // independently.
    std::string delimiter = delimiterFor(static_cast<std::uint8_t>(flags >> 1), data + 2, size - 2);
    std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    // With flags 0xFF, 127 % 6 = 1 gives a one-character delimiter. The lengths 32766 to 32769 put
    // two cases inside the limit and two past it.
    if (flags == 0xFF && !text.empty()) {
        // Lengths either side of the 16-bit limit.
        text.resize(32766 + data[0] % 4, text.back());
    }

    const std::string original = delimiter;
    // The checks below require SplitFields to turn "dEfAuLt" into " " in place and to leave every
    // other delimiter, "DEFAULTS" included, as given.
    const std::string expectedDelimiter = (original == "dEfAuLt") ? std::string(" ") : original;
    const std::string sentinel = "untouched";
    // Two extra slots past `maxFields` hold the sentinel, so any write beyond the limit is caught.
    std::vector<std::string> fields(static_cast<std::size_t>(maxFields) + 2, sentinel);
    // Starts at -1, so a call that never sets the count fails the range check.
    std::int16_t count = -1;
    const bool ok =
        cirrovane::SplitFields(text, count, fields, maxFields, delimiter, spaceSeparates ? 1 : 0);

    Check(delimiter == expectedDelimiter);
    Check(fields[static_cast<std::size_t>(maxFields)] == sentinel);
    Check(fields[static_cast<std::size_t>(maxFields) + 1] == sentinel);
    // Past 32767 characters the call must fail, report zero fields and clear the first `maxFields`
    // slots.
    if (text.size() > 32767) {
        Check(!ok && count == 0);
        for (std::int16_t k = 0; k < maxFields; ++k)
            Check(fields[static_cast<std::size_t>(k)].empty());
        return 0;
    }
    Check(ok);
    const auto expected = runs(text, delimiter, spaceSeparates);
    Check(count >= 0 && count <= maxFields);
    // The count is min(runs, limit). For example, "a b c" with spaces separating and a limit of 2
    // gives 3 runs, so the count is 2 with "a" and "b".
    Check(static_cast<std::size_t>(count) ==
          std::min(expected.size(), static_cast<std::size_t>(maxFields)));
    // Slots from the count up to the limit began as the sentinel and must come back empty.
    for (std::int16_t k = 0; k < maxFields; ++k) {
        const auto& field = fields[static_cast<std::size_t>(k)];
        if (k < count)
            Check(!field.empty() && field == expected[static_cast<std::size_t>(k)]);
        else
            Check(field.empty());
    }
    return 0;
}
