// Any bytes as a report: reading never fails, and what it returns hangs together.
#include "CurrentConditions.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using cirrovane::TempColor;
using cirrovane::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view report(reinterpret_cast<const char*>(data), size);
    const cirrovane::CurrentConditions c = cirrovane::ReadCurrentConditions(report);

    const TempColor color = c.Temperature < 33   ? TempColor::Blue
                            : c.Temperature > 79 ? TempColor::Red
                                                 : TempColor::Black;
    Check(c.Color == color);

    // The forecast text is what follows the observation line: a tail of the report that
    // always leaves out at least its first character.
    Check(c.ForecastText.size() < report.size() || report.empty());
    Check(report.ends_with(c.ForecastText));

    if (c.DateTime)
        Check(c.DateTime->find("\r\n") != std::string::npos);
    if (c.CityName)
        Check(report.find(*c.CityName) != std::string_view::npos);

    // Fields come from one line split at spaces.
    Check(c.Wind.find("\r\n") != std::string::npos);
    Check(c.Humidity.find(' ') == std::string::npos);
    Check(c.Pressure.find(' ') == std::string::npos);
    Check(c.Conditions.empty() || (c.Conditions.front() != ' ' && c.Conditions.back() != ' '));
    Check(c.Conditions.find("  ") == std::string::npos);

    const bool statement = report.find("Special weather statement") != std::string_view::npos ||
                           report.find("Winter weather statement") != std::string_view::npos;
    Check(c.HasStatement == statement);
    return 0;
}
