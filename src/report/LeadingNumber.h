#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace cirrovane {

// The whole number nearest to the number `field` begins with, an exact half going to the
// even neighbour; 0 when it begins with no number; absent when the result lies outside
// -32768..32767.
//
// Accepted: an optional sign, digits, a decimal point with digits, an exponent E or D (any
// case) with an optional sign and digits; or "&H" with hexadecimal or "&O" with octal digits
// (any case). Tabs and line feeds are skipped wherever they stand. Reading stops at the
// first character that does not fit. A hexadecimal or octal value up to FFFF is a 16-bit
// two's-complement number (&HFFFF is -1, &H8000 is -32768); one up to FFFFFFFF is a 32-bit
// one, so &H10000 is 65536 and out of range. Rounding is done on the decimal digits, so
// it is exact however many there are.
[[nodiscard]] std::optional<std::int16_t> ReadLeadingNumber(std::string_view field);

} // namespace cirrovane
