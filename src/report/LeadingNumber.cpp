#include "LeadingNumber.h"

#include <cstddef>
#include <string>

namespace cirrovane {

namespace {

// Walks the field while skipping tabs and line feeds, which the number reader ignores.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) { skip(); }

    [[nodiscard]] bool atEnd() const { return i_ >= s_.size(); }
    [[nodiscard]] char peek() const { return atEnd() ? '\0' : s_[i_]; }
    [[nodiscard]] std::size_t mark() const { return i_; }
    void reset(std::size_t mark) { i_ = mark; }
    void next() {
        ++i_;
        skip();
    }
    bool take(char upper) {
        const char c = peek();
        if (c == upper || c == static_cast<char>(upper - 'A' + 'a')) {
            next();
            return true;
        }
        return false;
    }

private:
    void skip() {
        while (i_ < s_.size() && (s_[i_] == '\t' || s_[i_] == '\n'))
            ++i_;
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int digitValue(char c, int base) {
    int v = 99;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    return v < base ? v : -1;
}

std::optional<std::int16_t> fitted(std::int64_t v) {
    if (v < -32768 || v > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(v);
}

// "&H" and "&O" read a plain unsigned integer: &H8000 and &HFFFF lie above 32767 and
// fail like any other value outside the 16-bit range, rather than wrapping to negatives.
std::optional<std::int16_t> readBased(Reader& r, int base) {
    constexpr std::uint64_t cap = 0x1'0000ULL; // anything at or above is out of range
    std::uint64_t value = 0;
    for (int d = digitValue(r.peek(), base); d >= 0; d = digitValue(r.peek(), base)) {
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        if (value >= cap)
            value = cap;
        r.next();
    }
    return fitted(static_cast<std::int64_t>(value));
}

// Exponent digits beyond this cannot change the outcome: the value is then either far
// outside the 16-bit range or rounds to 0.
constexpr std::int64_t exponentCap = 1'000'000'000;

// The exponent is E or D followed straight by digits; a sign after the letter is not part
// of the number, so "1E-1" reads as 1.
std::int64_t readExponent(Reader& r) {
    const auto start = r.mark();
    if (!r.take('E') && !r.take('D'))
        return 0;
    if (!isDigit(r.peek())) {
        r.reset(start);
        return 0;
    }
    std::int64_t e = 0;
    for (; isDigit(r.peek()); r.next())
        e = e < exponentCap ? e * 10 + (r.peek() - '0') : exponentCap;
    return e;
}

std::optional<std::int16_t> readDecimal(Reader& r) {
    bool negative = false;
    if (r.peek() == '+' || r.peek() == '-') {
        negative = r.peek() == '-';
        r.next();
    }
    std::string digits;     // integer and fraction digits, leading zeros dropped
    std::int64_t point = 0; // digits of `digits` that stand before the decimal point
    if (!isDigit(r.peek()))
        return 0; // ".7": the digits come before the point
    for (; isDigit(r.peek()); r.next()) {
        if (!digits.empty() || r.peek() != '0') {
            digits += r.peek();
            ++point;
        }
    }
    // A point belongs to the number only with digits after it: "1.E2" reads as 1.
    const auto beforePoint = r.mark();
    if (r.peek() == '.') {
        r.next();
        if (!isDigit(r.peek()))
            r.reset(beforePoint); // reading stops at the point, before any exponent
        for (; isDigit(r.peek()); r.next()) {
            if (!digits.empty() || r.peek() != '0')
                digits += r.peek();
            else
                --point;
        }
    }
    point += readExponent(r);
    if (digits.empty() || point < 0)
        return 0; // zero, or below 0.1: rounds to 0
    if (point > 5)
        return std::nullopt; // at least 100000

    const auto whole = static_cast<std::size_t>(point);
    std::int64_t value = 0;
    for (std::size_t k = 0; k < whole; ++k)
        value = value * 10 + (k < digits.size() ? digits[k] - '0' : 0);
    if (whole < digits.size()) {
        const char first = digits[whole];
        const bool moreAfter = digits.find_first_not_of('0', whole + 1) != std::string::npos;
        if (first > '5' || (first == '5' && (moreAfter || value % 2 != 0)))
            ++value;
    }
    return fitted(negative ? -value : value);
}

} // namespace

std::optional<std::int16_t> ReadLeadingNumber(std::string_view field) {
    Reader r(field);
    if (r.peek() == '&') {
        r.next();
        if (r.take('H'))
            return readBased(r, 16);
        if (r.take('O'))
            return readBased(r, 8);
        return 0;
    }
    return readDecimal(r);
}

} // namespace cirrovane
