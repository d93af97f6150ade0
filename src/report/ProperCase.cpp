#include "ProperCase.h"

#include "TextOps.h"

#include <array>

namespace cirrovane {

namespace {

// Inside a sentence every character goes through this table: lowered, and a line break
// turned into a space. Nothing maps to a period, so a period found before the mapping is
// still one after it.
constexpr std::array<char, 256> kInSentence = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = text::toLower(static_cast<char>(c));
    table['\r'] = ' ';
    table['\n'] = ' ';
    return table;
}();

} // namespace

std::string ProperCase(std::string_view str) {
    std::string out(text::trimmed(str));
    // Positions were counted in 16 bits; a longer text is handed back as it is.
    if (out.size() > 32767)
        return out;

    bool spaceSeen = true;
    std::size_t i = 0;
    while (i < out.size()) {
        // Between sentences, one character at a time. The character that begins a sentence
        // belongs to it even when it is a period, so the search for its end starts after it.
        char& c = out[i++];
        if (c == '\r' || c == '\n') {
            // A line break turns into a space but does not count as one after a period.
            c = ' ';
            continue;
        }
        if (c == ' ') {
            spaceSeen = true;
            continue;
        }
        if (!spaceSeen)
            c = text::toLower(c);
        spaceSeen = false;
        // The rest of the sentence, up to and including its period, in one pass.
        const std::size_t period = out.find('.', i);
        const std::size_t end = period == std::string::npos ? out.size() : period + 1;
        for (; i < end; ++i)
            out[i] = kInSentence[static_cast<unsigned char>(out[i])];
    }
    return out;
}

} // namespace cirrovane
