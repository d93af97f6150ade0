#include "AsciiName.h"

namespace cirrovane::layout {

namespace {

// Base letters of U+00C0 to U+00FF; '\0' where there is none worth keeping.
constexpr std::string_view kLatin1Letters{"AAAAAAACEEEEIIII"
                                          "DNOOOOO\0OUUUUYTs"
                                          "aaaaaaaceeeeiiii"
                                          "dnooooo\0ouuuuyty",
                                          64};

// The code point of the UTF-8 sequence at `i`, advancing `i`; a byte that does not start a
// valid two-byte sequence is taken as one Latin-1 character. Longer sequences are skipped
// whole and give 0, as none of them has an ASCII form here.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    auto continuation = [&](std::size_t at) {
        return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    if (lead >= 0xC2 && lead <= 0xDF && continuation(i + 1)) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        i += 2;
        return static_cast<char32_t>(((lead & 0x1F) << 6) | (next & 0x3F));
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 0;
    if (length > 0 && lead <= 0xF4) {
        std::size_t k = 1;
        while (k < length && continuation(i + k))
            ++k;
        if (k == length) {
            i += length;
            return 0;
        }
    }
    ++i;
    return lead;
}

} // namespace

std::string AsciiName(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, i);
        if (c >= 0x20 && c < 0x7F && c != ',')
            out += static_cast<char>(c);
        else if (c >= 0xC0 && c <= 0xFF && kLatin1Letters[c - 0xC0] != '\0')
            out += kLatin1Letters[c - 0xC0];
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

} // namespace cirrovane::layout
