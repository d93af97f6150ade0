#pragma once
// Dates and delays in the headers the gateway reads (Retry-After, Expires, Date), as HTTP
// writes them: "Sun, 06 Nov 1994 08:49:37 GMT", and the obsolete "Sunday, 06-Nov-94
// 08:49:37 GMT" and "Sun Nov  6 08:49:37 1994" that a recipient must still read.

#include <QByteArrayView>
#include <QDateTime>
#include <chrono>
#include <optional>

namespace cirrovane::gateway {

// The longest delay a header is read as. A larger number means no less, and a count of
// milliseconds made from it cannot overflow.
inline constexpr std::chrono::seconds kLongestDelay{1'000'000'000};

// A date in any of the three forms, in UTC, or none. A two-digit year is the one that lies
// not more than 50 years after `now`.
[[nodiscard]] std::optional<QDateTime> ReadHttpDate(QByteArrayView text, const QDateTime& now);

// Whole seconds written as digits alone ("120"), at most kLongestDelay, or none.
[[nodiscard]] std::optional<std::chrono::seconds> ReadDelaySeconds(QByteArrayView text);

} // namespace cirrovane::gateway
