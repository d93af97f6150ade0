// Any name, state and key, and any bytes as a stored value: entries decode back to what
// built them, a code is never cut inside a UTF-8 character, and a count is 0..6.
#include "CityEntry.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <string>
#include <string_view>

using namespace cirrovane;
using cirrovane::fuzz::Check;

namespace {

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// How many characters `s` holds: bytes that are not continuation bytes, and a continuation
// byte at the very start.
std::size_t characters(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (i == 0 || !isContinuation(s[i]))
            ++n;
    return n;
}

int expectedCount(std::string_view stored) {
    if (stored.empty() || stored.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    const auto first = stored.find_first_not_of('0');
    if (first == std::string_view::npos)
        return 0;
    const std::string_view digits = stored.substr(first);
    if (digits.size() > 10 || std::stoll(std::string(digits)) > std::numeric_limits<int>::max())
        return 0;
    return digits.size() > 1 || digits[0] > '6' ? 6 : digits[0] - '0';
}

// The code must be the longest run of at most three characters right after the first "[".
void checkCode(std::string_view entry) {
    const auto bracket = entry.find('[');
    const std::string_view rest =
        bracket == std::string_view::npos ? entry : entry.substr(bracket + 1);
    const std::string code = CityEntryCode(entry);
    Check(rest.starts_with(code));
    Check(code.size() == rest.size() || !isContinuation(rest[code.size()]));
    Check(characters(code) == std::min<std::size_t>(3, characters(rest)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string name = input.ConsumeRandomLengthString(64);
    const std::string state = input.ConsumeRandomLengthString(64);
    const std::string key = input.ConsumeRandomLengthString(16);
    const std::string stored = input.ConsumeRemainingBytesAsString();

    const std::string entry = MakeCityEntry(name, state, key);
    Check(entry == name + ", " + state + " [" + key + "]");
    Check(CityEntryName(entry) == name.substr(0, name.find(',')));
    if (name.find('[') == std::string::npos && state.find('[') == std::string::npos &&
        characters(key) == 3)
        Check(CityEntryCode(entry) == key);
    checkCode(entry);

    Check(CityEntryName(stored) == stored.substr(0, stored.find(',')));
    checkCode(stored);
    Check(CityCount(stored) == expectedCount(stored));
    return 0;
}
