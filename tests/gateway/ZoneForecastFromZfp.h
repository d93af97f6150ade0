#pragma once
// A zone forecast reply built from a real Zone Forecast Product (ZFP), for the dating tests.
//
// The API's zone forecast for a zone is the product's period segments for that zone, named as
// the real MAZ015 reply names them: ".REST OF TONIGHT..." is "Rest Of Tonight", ".MONDAY AND
// MONDAY NIGHT..." is "Monday and Monday Night", ".SATURDAY THROUGH SUNDAY NIGHT..." is
// "Saturday through Sunday Night"; the text is the segment's, its lines joined by spaces, and
// `updated` is the issue time on the zone's segment. Everything is taken from the product as
// it is: the period list is never one of our own. Excerpts of web pages may end inside a
// period, so when the zone's segment is not closed by "$$" its last period is left out.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

namespace gateway_test {

// Hours from UTC of the abbreviations ZFPs are issued in.
inline int ZfpOffsetHours(const QString& abbreviation) {
    static const QHash<QString, int> kOffsets{{"EST", -5}, {"EDT", -4}, {"CST", -6}, {"CDT", -5},
                                              {"MST", -7}, {"MDT", -6}, {"PST", -8}, {"PDT", -7}};
    return kOffsets.value(abbreviation.toUpper(), 0);
}

// "REST OF TONIGHT" is "Rest Of Tonight", "SUNDAY AND SUNDAY NIGHT" "Sunday and Sunday Night".
inline QString ZfpPeriodName(const QString& heading) {
    QStringList words;
    for (const QString& word : heading.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word == QLatin1String("AND") || word == QLatin1String("THROUGH"))
            words << word.toLower();
        else
            words << word.left(1) + word.mid(1).toLower();
    }
    return words.join(QLatin1Char(' '));
}

// The zone forecast reply for `zone` ("ALZ006") from ZFP text, or an empty document when the
// product has no segment for it.
inline QJsonDocument ZoneForecastFromZfp(const QByteArray& product, const QString& zone) {
    // Some copies double or flatten the product's line breaks: words and order are what count.
    const QString flat = QString::fromLatin1(product).simplified();
    const qsizetype at = flat.indexOf(zone + QLatin1Char('-'));
    if (at < 0)
        return {};
    qsizetype end = flat.indexOf(QLatin1String("$$"), at);
    const bool closed = end >= 0;
    if (!closed)
        end = flat.size();
    const QString segment = flat.mid(at, end - at);

    static const QRegularExpression kIssued(
        QStringLiteral(
            "(\\d{1,2})(\\d{2}) (AM|PM) ([A-Z]{3}) [A-Z]{3} ([A-Z]{3}) (\\d{1,2}) (\\d{4})"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch issued = kIssued.match(segment);
    if (!issued.hasMatch())
        return {};
    static const QStringList kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const int hour = issued.captured(1).toInt() % 12 +
                     (issued.captured(3).toUpper() == QLatin1String("PM") ? 12 : 0);
    const QDateTime updated(
        QDate(issued.captured(7).toInt(),
              static_cast<int>(kMonths.indexOf(issued.captured(5).toUpper())) + 1,
              issued.captured(6).toInt()),
        QTime(hour, issued.captured(2).toInt()),
        QTimeZone(ZfpOffsetHours(issued.captured(4)) * 3600));

    static const QRegularExpression kHeading(QStringLiteral("(?:^| )\\.([A-Z][A-Z .]*?)\\.\\.\\."));
    QList<QRegularExpressionMatch> headings;
    for (auto it = kHeading.globalMatch(segment, issued.capturedEnd()); it.hasNext();)
        headings << it.next();
    // Without the "$$" the last period may be cut short.
    const qsizetype count = closed ? headings.size() : std::max<qsizetype>(headings.size() - 1, 0);
    QJsonArray periods;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype from = headings[i].capturedEnd();
        const qsizetype to =
            i + 1 < headings.size() ? headings[i + 1].capturedStart() : segment.size();
        periods.append(QJsonObject{{"number", static_cast<int>(i + 1)},
                                   {"name", ZfpPeriodName(headings[i].captured(1))},
                                   {"detailedForecast", segment.mid(from, to - from).trimmed()}});
    }
    const QJsonObject properties{
        {"zone", QStringLiteral("https://api.weather.gov/zones/forecast/") + zone},
        {"updated", updated.toString(Qt::ISODate)},
        {"periods", periods}};
    return QJsonDocument(QJsonObject{{"@context", QJsonObject{{"@version", "1.1"}}},
                                     {"type", "Feature"},
                                     {"geometry", QJsonValue::Null},
                                     {"properties", properties}});
}

} // namespace gateway_test
