#include "CityEntry.h"

#include <limits>

namespace cirrovane {

namespace {
constexpr int kMaxCities = 6;
constexpr int kCodeLength = 3;

[[nodiscard]] bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

std::string MakeCityEntry(std::string_view name, std::string_view state, std::string_view key) {
    std::string entry;
    entry.reserve(name.size() + state.size() + key.size() + 5);
    entry.append(name).append(", ").append(state).append(" [").append(key).append("]");
    return entry;
}

std::string CityEntryName(std::string_view entry) {
    return std::string(entry.substr(0, entry.find(',')));
}

std::string CityEntryCode(std::string_view entry) {
    const auto bracket = entry.find('[');
    auto end = bracket == std::string_view::npos ? 0 : bracket + 1;
    const auto start = end;
    // Entries are UTF-8: a character is a byte other than a continuation byte together with
    // the continuation bytes after it, so a code is never cut inside a character.
    for (int chars = 0; chars < kCodeLength && end < entry.size(); ++chars) {
        ++end;
        while (end < entry.size() && IsContinuationByte(entry[end]))
            ++end;
    }
    return std::string(entry.substr(start, end - start));
}

int CityCount(std::string_view stored) {
    if (stored.empty())
        return 0;
    int value = 0;
    for (const char c : stored) {
        if (c < '0' || c > '9')
            return 0;
        const int digit = c - '0';
        if (value > (std::numeric_limits<int>::max() - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value > kMaxCities ? kMaxCities : value;
}

} // namespace cirrovane
