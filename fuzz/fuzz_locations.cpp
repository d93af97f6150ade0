// Any bytes as a locations file, and as stored settings values: the reader and the entry
// operations must never crash, and entries built from a record must decode back to it.
#include "CityEntry.h"
#include "LocationsFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace cirrovane;

namespace {

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const int count = CityCount(text);
    Check(count >= 0 && count <= 6);
    Check(text.substr(0, CityEntryName(text).size()) == CityEntryName(text));
    const auto bracket = text.find('[');
    Check((bracket == std::string_view::npos ? text : text.substr(bracket + 1))
              .starts_with(CityEntryCode(text)));

    const auto records = ReadLocations(text);
    Check(records.size() <=
          static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    for (const auto& r : records) {
        for (const auto* field : {&r.state, &r.city, &r.key})
            Check(field->find('\n') == std::string::npos);
        const std::string entry = MakeCityEntry(r.city, r.state, r.key);
        if (r.city.find(',') == std::string::npos)
            Check(CityEntryName(entry) == r.city);
        if (r.city.find('[') == std::string::npos && r.state.find('[') == std::string::npos)
            Check((r.key + "]").starts_with(CityEntryCode(entry)));
    }
    return 0;
}
