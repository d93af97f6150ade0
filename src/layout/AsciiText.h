#pragma once
// ASCII letter case for the layout's fixed words, codes and names; every other byte stays as
// it is, whatever the locale.

#include <string>
#include <string_view>

namespace cirrovane::layout {

[[nodiscard]] constexpr bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

[[nodiscard]] constexpr char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

[[nodiscard]] std::string UpperAscii(std::string_view text);

[[nodiscard]] bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace cirrovane::layout
