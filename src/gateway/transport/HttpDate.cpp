#include "HttpDate.h"

#include <QTimeZone>
#include <array>
#include <string_view>

namespace cirrovane::gateway {

namespace {

constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kDays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongDays{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                    "Friday", "Saturday", "Sunday"};

// Takes the fixed pieces of a date from the front of the text, one after the other. The
// names are matched as HTTP writes them; the weekday is not checked against the date.
class Cursor {
public:
    explicit Cursor(QByteArrayView text) : m_text(text) {}

    bool literal(std::string_view piece) {
        if (!m_text.startsWith(QByteArrayView(piece.data(), qsizetype(piece.size()))))
            return false;
        m_text = m_text.sliced(qsizetype(piece.size()));
        return true;
    }

    // The index of the name the text starts with.
    template <std::size_t N> std::optional<int> name(const std::array<std::string_view, N>& names) {
        for (std::size_t i = 0; i < N; ++i) {
            if (literal(names[i]))
                return int(i);
        }
        return std::nullopt;
    }

    std::optional<int> digits(int count) {
        if (m_text.size() < count)
            return std::nullopt;
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const char c = m_text[i];
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        m_text = m_text.sliced(count);
        return value;
    }

    // hh:mm:ss; a leap second reads as the second before it.
    std::optional<QTime> timeOfDay() {
        const auto h = digits(2);
        if (!h || !literal(":"))
            return std::nullopt;
        const auto m = digits(2);
        if (!m || !literal(":"))
            return std::nullopt;
        const auto s = digits(2);
        if (!s || *s > 60)
            return std::nullopt;
        const QTime t(*h, *m, std::min(*s, 59));
        return t.isValid() ? std::optional(t) : std::nullopt;
    }

    [[nodiscard]] bool atEnd() const { return m_text.isEmpty(); }

private:
    QByteArrayView m_text;
};

std::optional<QDateTime> Utc(int year, std::optional<int> month, std::optional<int> day,
                             std::optional<QTime> time) {
    if (!month || !day || !time)
        return std::nullopt;
    const QDate date(year, *month + 1, *day);
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, *time, QTimeZone::utc());
}

// "Sun, 06 Nov 1994 08:49:37 GMT"
std::optional<QDateTime> ImfFixdate(QByteArrayView text) {
    Cursor c(text);
    if (!c.name(kDays) || !c.literal(", "))
        return std::nullopt;
    const auto day = c.digits(2);
    if (!day || !c.literal(" "))
        return std::nullopt;
    const auto month = c.name(kMonths);
    if (!month || !c.literal(" "))
        return std::nullopt;
    const auto year = c.digits(4);
    if (!year || !c.literal(" "))
        return std::nullopt;
    const auto time = c.timeOfDay();
    if (!c.literal(" GMT") || !c.atEnd())
        return std::nullopt;
    return Utc(*year, month, day, time);
}

// "Sunday, 06-Nov-94 08:49:37 GMT"
std::optional<QDateTime> Rfc850Date(QByteArrayView text, const QDateTime& now) {
    Cursor c(text);
    if (!c.name(kLongDays) || !c.literal(", "))
        return std::nullopt;
    const auto day = c.digits(2);
    if (!day || !c.literal("-"))
        return std::nullopt;
    const auto month = c.name(kMonths);
    if (!month || !c.literal("-"))
        return std::nullopt;
    const auto yy = c.digits(2);
    if (!yy || !c.literal(" "))
        return std::nullopt;
    const auto time = c.timeOfDay();
    if (!c.literal(" GMT") || !c.atEnd())
        return std::nullopt;
    const int thisYear = now.date().year();
    int year = thisYear / 100 * 100 + *yy;
    if (year > thisYear + 50)
        year -= 100;
    return Utc(year, month, day, time);
}

// "Sun Nov  6 08:49:37 1994"
std::optional<QDateTime> AsctimeDate(QByteArrayView text) {
    Cursor c(text);
    if (!c.name(kDays) || !c.literal(" "))
        return std::nullopt;
    const auto month = c.name(kMonths);
    if (!month || !c.literal(" "))
        return std::nullopt;
    const auto day = c.literal(" ") ? c.digits(1) : c.digits(2);
    if (!day || !c.literal(" "))
        return std::nullopt;
    const auto time = c.timeOfDay();
    if (!c.literal(" "))
        return std::nullopt;
    const auto year = c.digits(4);
    if (!year || !c.atEnd())
        return std::nullopt;
    return Utc(*year, month, day, time);
}

} // namespace

std::optional<QDateTime> ReadHttpDate(QByteArrayView text, const QDateTime& now) {
    if (auto date = ImfFixdate(text))
        return date;
    if (auto date = Rfc850Date(text, now))
        return date;
    return AsctimeDate(text);
}

std::optional<std::chrono::seconds> ReadDelaySeconds(QByteArrayView text) {
    if (text.isEmpty())
        return std::nullopt;
    std::chrono::seconds::rep value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = std::min(value * 10 + (c - '0'), kLongestDelay.count());
    }
    return std::chrono::seconds(value);
}

} // namespace cirrovane::gateway
