#pragma once

#include <string>
#include <string_view>

namespace cirrovane {

// Sentence case for forecasts written in capitals. The result is `str` trimmed of spaces,
// with line breaks turned into spaces and every letter lowered except the first of each
// sentence (one that follows a period and at least one space). Nothing is ever raised.
// Its length always equals the trimmed length; a trimmed text longer than 32,767
// characters comes back trimmed and otherwise unchanged.
[[nodiscard]] std::string ProperCase(std::string_view str);

} // namespace cirrovane
