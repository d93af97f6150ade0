#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace cirrovane {

// The whole number nearest to the number `field` begins with, an exact half going to the
// even neighbour; 0 when it begins with no number; absent when the result lies outside
// -32768..32767.
//
// Accepted: an optional sign, digits, then optionally a decimal point with digits after
// it, then optionally an exponent: E or D (any case) followed straight by digits; or "&H"
// with hexadecimal or "&O" with octal digits (any case), read as a plain unsigned number.
// Tabs and line feeds are skipped wherever they stand. Reading stops at the first character
// that does not fit, so ".7" gives 0, "1.E2" gives 1 and "1E-1" gives 1. A hexadecimal or
// octal value above 32767 (&H8000, &HFFFF) is out of range. Rounding is done on the
// decimal digits, so it is exact however many there are.
[[nodiscard]] std::optional<std::int16_t> ReadLeadingNumber(std::string_view field);

} // namespace cirrovane
