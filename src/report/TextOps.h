#pragma once
// The text operations the report readers are written in: 1-based positions over Latin-1
// bytes, exact case-sensitive matching. Positions are 64-bit so no arithmetic on them can
// overflow; a failed operation is an empty optional and the caller decides what that means.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace cirrovane::text {

using Pos = std::int64_t;

[[nodiscard]] constexpr Pos length(std::string_view s) {
    return static_cast<Pos>(s.size());
}

// Position of the first `needle` that begins at or after `from`; 0 when there is none or
// `from` lies beyond the end. Fails for a start below 1.
[[nodiscard]] inline std::optional<Pos> search(std::string_view hay, std::string_view needle,
                                               Pos from) {
    if (from < 1)
        return std::nullopt;
    if (from > length(hay))
        return Pos{0};
    if (needle.empty())
        return from;
    // memmem skips ahead by the needle's length where std::string_view::find stops at every
    // copy of the first character, and the readers' needles mostly begin with a space.
    const auto start = static_cast<std::size_t>(from - 1);
    const void* found =
        ::memmem(hay.data() + start, hay.size() - start, needle.data(), needle.size());
    return found ? static_cast<Pos>(static_cast<const char*>(found) - hay.data()) + 1 : Pos{0};
}

// The `count` characters from `start`, fewer when the text ends sooner, "" beyond the end.
// Fails for a start below 1 or a negative count.
[[nodiscard]] inline std::optional<std::string_view> cut(std::string_view s, Pos start, Pos count) {
    if (start < 1 || count < 0)
        return std::nullopt;
    if (start > length(s))
        return std::string_view{};
    const auto from = static_cast<std::size_t>(start - 1);
    const auto available = s.size() - from;
    return s.substr(from, static_cast<std::size_t>(count) < available
                              ? static_cast<std::size_t>(count)
                              : available);
}

// Everything from `start` on. Fails for a start below 1.
[[nodiscard]] inline std::optional<std::string_view> cutToEnd(std::string_view s, Pos start) {
    if (start < 1)
        return std::nullopt;
    if (start > length(s))
        return std::string_view{};
    return s.substr(static_cast<std::size_t>(start - 1));
}

// Leading and trailing spaces (code 32 only) removed; tabs and line breaks stay.
[[nodiscard]] inline std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Latin-1 lower case: A-Z and the accented capitals 0xC0-0xDE (not the multiplication
// sign 0xD7) move up by 0x20; everything else stays.
[[nodiscard]] constexpr char toLower(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return static_cast<char>(u + 0x20);
    return c;
}

[[nodiscard]] inline std::string toLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = toLower(c);
    return out;
}

} // namespace cirrovane::text
