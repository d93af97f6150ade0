// When a report's reading was observed, read back from the header the writers lay out.

#include "ObservationTime.h"
#include "ReportTestSupport.h"
#include "ReportTime.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

using namespace cirrovane;
using cirrovane::test::view;

namespace {

std::chrono::sys_seconds secondsOf(const QDateTime& t) {
    return std::chrono::sys_seconds(std::chrono::seconds(t.toSecsSinceEpoch()));
}

const QDateTime kNow(QDate(2026, 12, 14), QTime(15, 40), Qt::UTC);

} // namespace

class TestObservationTime : public QObject {
    Q_OBJECT
private slots:
    void writtenAndReadBack_data();
    void writtenAndReadBack();
    void header_data();
    void header();
};

// The header as the gateway writes it, from a moment in a station's zone, reads back as that
// moment: across midnight, noon, the turn of the year, daylight time and zones ahead of UTC.
void TestObservationTime::writtenAndReadBack_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("observed"); // UTC, on the hour
    const auto at = [](int y, int mo, int d, int h) {
        return QDateTime(QDate(y, mo, d), QTime(h, 0), Qt::UTC);
    };
    QTest::newRow("Chicago, afternoon") << QByteArray("America/Chicago") << at(2026, 12, 14, 22);
    QTest::newRow("New York, midnight") << QByteArray("America/New_York") << at(2026, 12, 14, 5);
    QTest::newRow("Los Angeles, noon") << QByteArray("America/Los_Angeles") << at(2026, 12, 14, 20);
    QTest::newRow("Denver, summer") << QByteArray("America/Denver") << at(2026, 7, 4, 3);
    QTest::newRow("Honolulu, a year's last hour")
        << QByteArray("Pacific/Honolulu") << at(2027, 1, 1, 9);
    QTest::newRow("Anchorage, daylight") << QByteArray("America/Anchorage") << at(2026, 6, 1, 11);
    QTest::newRow("Guam, a day ahead of UTC") << QByteArray("Pacific/Guam") << at(2026, 12, 13, 23);
    QTest::newRow("Puerto Rico") << QByteArray("America/Puerto_Rico") << at(2026, 3, 1, 16);
    QTest::newRow("last century") << QByteArray("America/Chicago") << at(1997, 2, 5, 22);
}

void TestObservationTime::writtenAndReadBack() {
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, observed);
    const QDateTime local = observed.toTimeZone(QTimeZone(zone));
    const std::string header =
        layout::HeaderDateText({local.date().year(), local.date().month(), local.date().day()}) +
        "\r\n" +
        layout::HeaderTimeText(layout::TwelveHourTime(
            local.time().hour(), 0, QTimeZone(zone).abbreviation(local).toStdString()));
    const auto read = ReadObservationTime(header, secondsOf(kNow));
    QVERIFY2(read, header.c_str());
    QCOMPARE(read->time_since_epoch().count(), observed.toSecsSinceEpoch());
}

// The header's pieces as CurrentConditions::DateTime holds them.
void TestObservationTime::header_data() {
    QTest::addColumn<QByteArray>("dateTime");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("observed"); // UTC; invalid: none

    const auto utc = [](int y, int mo, int d, int h, int mi = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
    };
    QTest::newRow("minutes, as the issue time gives them")
        << QByteArray("14 DEC 26\r\n430 PM CST") << kNow << utc(2026, 12, 14, 22, 30);
    QTest::newRow("lower case") << QByteArray("14 dec 26\r\n4 pm cst") << kNow
                                << utc(2026, 12, 14, 22);
    QTest::newRow("four-digit year")
        << QByteArray("14 DEC 2026\r\n4 PM CST") << kNow << utc(2026, 12, 14, 22);
    QTest::newRow("extra spaces") << QByteArray("14  DEC 26 \r\n 4 PM  CST") << kNow
                                  << utc(2026, 12, 14, 22);
    // A two-digit year is taken in the century nearest to now.
    QTest::newRow("99 in 2026") << QByteArray("31 DEC 99\r\n11 PM EST") << kNow
                                << utc(2000, 1, 1, 4);
    QTest::newRow("05 in 2095") << QByteArray("01 JAN 05\r\n12 AM UTC") << utc(2095, 6, 1, 0)
                                << utc(2105, 1, 1, 0);
    QTest::newRow("leap day") << QByteArray("29 FEB 24\r\n12 PM MST") << kNow
                              << utc(2024, 2, 29, 19);

    const auto none = [](const char* tag, const char* dateTime) {
        QTest::newRow(tag) << QByteArray(dateTime) << kNow << QDateTime();
    };
    none("zone reports do not use", "14 DEC 26\r\n4 PM XST");
    none("no zone", "14 DEC 26\r\n4 PM");
    none("no half of the day", "14 DEC 26\r\n4 CST");
    none("hour 13", "14 DEC 26\r\n13 PM CST");
    none("hour 0", "14 DEC 26\r\n0 AM CST");
    none("minute 60", "14 DEC 26\r\n460 PM CST");
    none("signed hour", "14 DEC 26\r\n+4 PM CST");
    none("no such day", "30 FEB 26\r\n4 PM CST");
    none("no such month", "14 DCE 26\r\n4 PM CST");
    none("three-digit year", "14 DEC 026\r\n4 PM CST");
    none("a word too many", "14 DEC 26\r\n4 PM CST NOW");
    none("pieces the wrong way round", "4 PM CST\r\n14 DEC 26");
    none("one piece", "14 DEC 26 4 PM CST");
    none("empty", "");
}

void TestObservationTime::header() {
    QFETCH(QByteArray, dateTime);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, observed);
    const auto read = ReadObservationTime(view(dateTime), secondsOf(now));
    QCOMPARE(read.has_value(), observed.isValid());
    if (read)
        QCOMPARE(read->time_since_epoch().count(), observed.toSecsSinceEpoch());
}

QTEST_APPLESS_MAIN(TestObservationTime)
#include "test_observation_time.moc"
