#include "ProperCase.h"

#include "TextOps.h"

namespace cirrovane {

std::string ProperCase(std::string_view str) {
    std::string out(text::trimmed(str));
    // Positions were counted in 16 bits; a longer text is handed back as it is.
    if (out.size() > 32767)
        return out;

    bool sentenceStart = true;
    bool spaceSeen = true;
    for (char& c : out) {
        if (c == '\r' || c == '\n') {
            // A line break turns into a space but does not count as one after a period.
            c = ' ';
        } else if (!sentenceStart) {
            c = text::toLower(c);
            if (c == '.')
                sentenceStart = true;
        } else if (c == ' ') {
            spaceSeen = true;
        } else {
            sentenceStart = false;
            if (!spaceSeen)
                c = text::toLower(c);
            spaceSeen = false;
        }
    }
    return out;
}

} // namespace cirrovane
