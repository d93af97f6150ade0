#include "SampleChecks.h"

#include <QStringList>

namespace cirrovane::test {

namespace {

// The IANA zone a header's zone abbreviation and state stand for, read independently of the
// generator through the system's time zone data.
QTimeZone ZoneNamed(const QString& abbreviation, const std::string& state) {
    const QString letters = abbreviation.chopped(2);
    if (letters == QLatin1String("E"))
        return QTimeZone("America/New_York");
    if (letters == QLatin1String("C"))
        return QTimeZone("America/Chicago");
    if (letters == QLatin1String("M"))
        return QTimeZone(state == "Arizona" ? "America/Phoenix" : "America/Denver");
    if (letters == QLatin1String("P"))
        return QTimeZone("America/Los_Angeles");
    if (letters == QLatin1String("AK"))
        return QTimeZone("America/Anchorage");
    return QTimeZone("Pacific/Honolulu");
}

} // namespace

// What the sky says against the temperature: no snow above 34, no freezing rain or freezing
// fog above 32, no thunder below 70.
QString SkyFault(const samplegen::SampleReport& sample) {
    const QString words = QString::fromStdString(sample.fields.Conditions).toLower();
    const int t = sample.temperature;
    if (t > 34 && words.contains(QLatin1String("snow")))
        return QStringLiteral("%1 at %2").arg(words).arg(t);
    if (t > 32 && words.contains(QLatin1String("freezing")))
        return QStringLiteral("%1 at %2").arg(words).arg(t);
    if (t < 70 && words.contains(QLatin1String("thunder")))
        return QStringLiteral("%1 at %2").arg(words).arg(t);
    return {};
}

// The moment a header's "6 PM CST on 15 DEC 26" names: the zone name gives the offset (so
// the hour repeated when clocks fall back is told apart), and the zone must really keep
// that offset then.
QDateTime ObservedAt(const samplegen::SampleReport& sample, const std::string& state) {
    const QStringList time = QString::fromStdString(sample.fields.TimeText).split(' ');
    int hour = time[0].toInt() % 12;
    if (time[1] == QLatin1String("PM"))
        hour += 12;
    static const QStringList months{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const QStringList day = QString::fromStdString(sample.fields.DateText).split(' ');
    const int yy = day[2].toInt();
    const QDate date(yy < 70 ? 2000 + yy : 1900 + yy, int(months.indexOf(day[1])) + 1,
                     day[0].toInt());
    const QTimeZone zone = ZoneNamed(time[2], state);
    if (!zone.isValid())
        return {};
    const QDateTime noon(date, QTime(12, 0), Qt::UTC);
    const int offset =
        zone.standardTimeOffset(noon) + (time[2].endsWith(QLatin1String("DT")) ? 3600 : 0);
    const QDateTime observed(date, QTime(hour, 0), QTimeZone(offset));
    if (zone.offsetFromUtc(observed) != offset)
        return {};
    return observed;
}

// The box heading the forecast reader makes of a written period heading.
std::string BoxHeading(std::string heading) {
    if (heading == "THIS AFTERNOON")
        heading = "AFTERNOON";
    std::string out = " " + heading.substr(0, 1);
    for (char c : heading.substr(1))
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out + "...";
}

// ASCII, every line ended by CR LF and shorter than 1023 bytes (a Gopher server may break
// longer lines).
QString LayoutFault(const std::string& text) {
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            if (i == 0 || text[i - 1] != '\r')
                return QStringLiteral("LF without CR at %1").arg(i);
            if (i - 1 - lineStart >= 1023)
                return QStringLiteral("line of %1 bytes at %2").arg(i - 1 - lineStart).arg(i);
            lineStart = i + 1;
        } else if (c == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                return QStringLiteral("CR without LF at %1").arg(i);
        } else if (c < 32 || c > 126) {
            return QStringLiteral("byte %1 at %2").arg(c).arg(i);
        }
    }
    if (lineStart != text.size())
        return QStringLiteral("last line has no line end");
    return {};
}

} // namespace cirrovane::test
