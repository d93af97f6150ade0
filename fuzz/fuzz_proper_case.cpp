// Any bytes: the result keeps the trimmed length, never raises a letter, turns every line
// break into a space, and a second pass changes nothing but the ends it trims.
#include "FuzzCheck.h"
#include "ProperCase.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using cirrovane::fuzz::Check;

namespace {

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

char lower(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return static_cast<char>(u + 0x20);
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (size > 0 && data[0] == 0xFF) {
        // Reach past the 16-bit limit now and then.
        while (text.size() < 32768)
            text += text;
    }
    const std::string before = text;
    const std::string out = cirrovane::ProperCase(text);
    const std::string_view in = trimmed(text);

    Check(text == before);
    Check(out.size() == in.size());
    if (in.size() > 32767) {
        Check(out == in);
        return 0;
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '\r' || c == '\n')
            Check(out[i] == ' ');
        else
            Check(out[i] == c || out[i] == lower(c));
    }
    Check(cirrovane::ProperCase(out) == trimmed(out));
    return 0;
}
