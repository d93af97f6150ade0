#include "SplitFields.h"

#include "AsciiText.h"

#include <algorithm>
#include <cstddef>

namespace cirrovane {

bool SplitFields(std::string_view text, std::int16_t& fieldCount, std::span<std::string> fields,
                 std::int16_t maxFields, std::string& delimiter, std::int16_t spaceSeparates) {
    if (layout::EqualIgnoringAsciiCase(delimiter, "DEFAULT"))
        delimiter = " ";
    fieldCount = 0;
    // Callers promise 0 <= maxFields <= fields.size(); holding to the smaller keeps a broken
    // promise from writing past the span.
    const auto limit = static_cast<std::size_t>(std::min<std::ptrdiff_t>(
        std::max<std::ptrdiff_t>(maxFields, 0), static_cast<std::ptrdiff_t>(fields.size())));
    for (std::size_t k = 0; k < limit; ++k)
        fields[k].clear();
    if (text.size() > 32767)
        return false;

    const bool oneCharDelimiter = delimiter.size() == 1;
    const char delimiterChar = oneCharDelimiter ? delimiter.front() : '\0';
    bool inField = false;
    for (const char c : text) {
        const bool separates =
            (oneCharDelimiter && c == delimiterChar) || (spaceSeparates != 0 && c == ' ');
        if (separates) {
            inField = false;
            continue;
        }
        if (!inField) {
            // The limit is checked only where a field would begin, so the last one collected
            // is whole and the rest of the text is dropped rather than joined to it.
            if (static_cast<std::size_t>(fieldCount) == limit)
                return true;
            ++fieldCount;
            inField = true;
        }
        fields[static_cast<std::size_t>(fieldCount - 1)] += c;
    }
    return true;
}

} // namespace cirrovane
