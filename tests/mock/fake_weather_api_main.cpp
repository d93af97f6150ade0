// The local fake of the weather API as a program, for checking scripts offline: every
// station of the station-id list answers with the Springfield fixtures of tests/data/gateway
// (zone ILZ051, its forecast and a special weather statement). Prints its base URL, then
// serves until killed.
//
// The fixtures are a moment of their own (3 PM in Springfield on Thursday 24 December 2026).
// Served as they are, a gateway running on the real clock would find their observation in
// the future, or their forecast over. So every date in them moves by whole days to the latest
// such afternoon that has begun, and every weekday name with it: the forecast's period
// names stay true to their dates and the observation is less than a day old.
//
//   cirrovane-fake-weather-api STATIONS_FILE [DELAY_MS]

#include "FakeWeatherApi.h"
#include "StationIds.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cstdio>

namespace {

const QDateTime kFixtureMoment =
    QDateTime::fromString(QStringLiteral("2026-12-24T21:00:00Z"), Qt::ISODate);

// Whole days from the fixtures' moment to the latest same time of day that has begun.
qint64 DaysToNow() {
    const qint64 seconds = kFixtureMoment.secsTo(QDateTime::currentDateTimeUtc());
    constexpr qint64 kDay = 24 * 60 * 60;
    return seconds >= 0 ? seconds / kDay : -((-seconds + kDay - 1) / kDay);
}

QByteArray MoveDays(QByteArray body) {
    const qint64 days = DaysToNow();
    static const QRegularExpression stamp(
        QStringLiteral("(\\d{4}-\\d\\d-\\d\\d)(T\\d\\d:\\d\\d:\\d\\d(?:[+-]\\d\\d:\\d\\d|Z))"));
    static const QStringList weekdays = {QStringLiteral("Monday"),    QStringLiteral("Tuesday"),
                                         QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
                                         QStringLiteral("Friday"),    QStringLiteral("Saturday"),
                                         QStringLiteral("Sunday")};
    static const QRegularExpression weekday(QStringLiteral("\\b(") + weekdays.join(u'|') +
                                            QStringLiteral(")\\b"));
    const QString text = QString::fromUtf8(body);
    QString out;
    qsizetype at = 0;
    // One scan for both, so a name is moved once.
    static const QRegularExpression either(stamp.pattern() + u'|' + weekday.pattern());
    for (auto it = either.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        if (m.hasCaptured(1)) {
            const QDate date = QDate::fromString(m.captured(1), Qt::ISODate).addDays(days);
            out += date.toString(Qt::ISODate) + m.captured(2);
        } else {
            const qsizetype index = weekdays.indexOf(m.captured(3));
            out += weekdays.at(((index + days) % 7 + 7) % 7);
        }
        at = m.capturedEnd();
    }
    out += text.mid(at);
    return out.toUtf8();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QFile ids(args.value(1));
    if (!ids.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: cirrovane-fake-weather-api STATIONS_FILE [DELAY_MS]\n");
        return 2;
    }
    FakeWeatherApi api(QStringLiteral(CIRROVANE_TEST_DATA "/gateway"));
    api.setDelay(std::chrono::milliseconds(args.value(2).toInt()));
    api.setFixtureEdit(MoveDays);
    for (const QString& id : cirrovane::gateway::ReadStationIds(ids.readAll()))
        api.serveStation(id, QStringLiteral("special"), QStringLiteral("KSPI"));
    std::printf("%s\n", qPrintable(api.baseUrl()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
