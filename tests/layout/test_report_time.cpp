// The header's and the issue-time line's date and time texts, which the gateway and the sample
// generator both write from their own clocks.

#include "ReportTime.h"

#include <QTest>
#include <QTimeZone>

using namespace cirrovane::layout;

// Checks the text forms of report times against fixed rows, zone abbreviations against the
// system's time zone database, and issue-time text read back.
class TestReportTime : public QObject {
    Q_OBJECT
private slots:
    void clock_data();
    void clock();
    void date_data();
    void date();
    void zoneOffsets_data();
    void zoneOffsets();
    void readBack_data();
    void readBack();
};

// Hours go in on a 24-hour clock and come out on a 12-hour one: hour 0 becomes 12 AM and hour 12
// becomes 12 PM. The header drops the minutes, while the issue text runs the hour and the
// two-digit minute together, so 9:30 gives 930.
void TestReportTime::clock_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("issued");
    QTest::newRow("midnight") << 0 << 5 << "12 AM CST"
                              << "1205 AM CST THU DEC 24 2026";
    QTest::newRow("morning") << 9 << 30 << "9 AM CST"
                             << "930 AM CST THU DEC 24 2026";
    QTest::newRow("noon") << 12 << 0 << "12 PM CST"
                          << "1200 PM CST THU DEC 24 2026";
    QTest::newRow("last minute of the day") << 23 << 59 << "11 PM CST"
                                            << "1159 PM CST THU DEC 24 2026";
}

void TestReportTime::clock() {
    QFETCH(int, hour);
    QFETCH(int, minute);
    // The date stays at 24 Dec 2026, a Thursday, so only the clock part differs from row to row.
    const ReportTime time = TwelveHourTime(hour, minute, "CST");
    QTEST(QString::fromStdString(HeaderTimeText(time)), "header");
    QTEST(QString::fromStdString(IssueTimeText(time, {2026, 12, 24})), "issued");
}

// The header date is a two-digit day, a month and a two-digit year, so 2000 gives 00. The issue
// text carries the weekday, an unpadded day and the full year, and that weekday must be the
// calendar's: 29 Feb 2024 is a Thursday.
void TestReportTime::date_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("issued");
    QTest::newRow("one-digit day") << 1997 << 2 << 5 << "05 FEB 97"
                                   << "330 PM CST WED FEB 5 1997";
    QTest::newRow("turn of the century") << 2000 << 1 << 1 << "01 JAN 00"
                                         << "330 PM CST SAT JAN 1 2000";
    QTest::newRow("leap day") << 2024 << 2 << 29 << "29 FEB 24"
                              << "330 PM CST THU FEB 29 2024";
    QTest::newRow("Sunday in September") << 2026 << 9 << 6 << "06 SEP 26"
                                         << "330 PM CST SUN SEP 6 2026";
}

void TestReportTime::date() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    const ReportDate date{year, month, day};
    QTEST(QString::fromStdString(HeaderDateText(date)), "header");
    // This time writes as 330 PM CST in every issued row, so only the date part differs from row
    // to row.
    QTEST(QString::fromStdString(IssueTimeText({3, 30, true, "CST"}, date)), "issued");
}

// A report's clock times carry the abbreviation the time zone database gives its station's
// zone; read back, it must give the offset the database does, in winter and in summer.
void TestReportTime::zoneOffsets_data() {
    QTest::addColumn<QByteArray>("zone");
    for (const char* zone :
         {"America/New_York", "America/Indiana/Indianapolis", "America/Detroit", "America/Chicago",
          "America/North_Dakota/Center", "America/Denver", "America/Boise", "America/Phoenix",
          "America/Los_Angeles", "America/Anchorage", "America/Nome", "America/Adak",
          "Pacific/Honolulu", "America/Puerto_Rico", "America/St_Thomas", "Pacific/Guam",
          "Pacific/Pago_Pago"})
        QTest::newRow(zone) << QByteArray(zone);
}

// Each abbreviation is taken in mid-January and again in mid-July, so a zone that keeps daylight
// time is checked under both its standard and its daylight name. Offsets are compared in seconds:
// CST's -360 minutes must equal -21600.
void TestReportTime::zoneOffsets() {
    QFETCH(QByteArray, zone);
    const QTimeZone tz(zone);
    QVERIFY(tz.isValid());
    for (const QDateTime& when : {QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC),
                                  QDateTime(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC)}) {
        const std::string abbreviation = tz.abbreviation(when).toStdString();
        const std::optional<int> offset = ZoneOffsetMinutes(abbreviation);
        // The abbreviation is the failure message, so a name the table lacks shows up by name.
        QVERIFY2(offset, abbreviation.c_str());
        QCOMPARE(*offset * 60, tz.offsetFromUtc(when));
    }
    // Neither an unknown abbreviation nor an empty one gives an offset, but lower case is taken:
    // cdt is 300 minutes behind.
    QVERIFY(!ZoneOffsetMinutes("XST"));
    QVERIFY(!ZoneOffsetMinutes(""));
    QCOMPARE(ZoneOffsetMinutes("cdt"), std::optional(-300));
}

// An alert's end is read back from its issue-time text: its clock for people, and an order of
// the times of one zone. Only text as written is read.
void TestReportTime::readBack_data() {
    // minutesAfterNoon is the read time's LocalMinutes less those of noon on its own date: 600 PM
    // gives 360, and 1200 AM, the start of the day, gives -720. A row with an empty clock must not
    // read at all.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clock");              // empty: not read
    QTest::addColumn<long long>("minutesAfterNoon"); // of the same day, when read
    QTest::newRow("evening") << "600 PM CST TUE NOV 25 2025"
                             << "6:00 PM" << 360LL;
    QTest::newRow("midnight") << "1200 AM CST WED NOV 26 2025"
                              << "12:00 AM" << -720LL;
    QTest::newRow("noon") << "1200 PM AKDT THU JUN 4 2026"
                          << "12:00 PM" << 0LL;
    QTest::newRow("wrong weekday") << "600 PM CST MON NOV 25 2025"
                                   << "" << 0LL;
    QTest::newRow("minute 75") << "675 PM CST TUE NOV 25 2025"
                               << "" << 0LL;
    QTest::newRow("no zone") << "600 PM TUE NOV 25 2025"
                             << "" << 0LL;
    QTest::newRow("further notice") << "further notice"
                                    << "" << 0LL;
}

// Reading must succeed exactly when the row gives a clock; the clock is then shown with a colon,
// as in "6:00 PM".
void TestReportTime::readBack() {
    QFETCH(QString, text);
    QFETCH(QString, clock);
    QFETCH(long long, minutesAfterNoon);
    const std::optional<IssueTimeParts> parts = ReadIssueTime(text.toStdString());
    QCOMPARE(parts.has_value(), !clock.isEmpty());
    if (!parts)
        return;
    QCOMPARE(QString::fromStdString(ClockText(parts->time)), clock);
    // Noon is built from the zone and date just read, so the two differ only in their clock, and
    // the difference checks how LocalMinutes orders times within one day.
    const IssueTimeParts noon{{12, 0, true, parts->time.zone}, parts->date};
    QCOMPARE(LocalMinutes(*parts) - LocalMinutes(noon), minutesAfterNoon);
}

QTEST_APPLESS_MAIN(TestReportTime)
#include "test_report_time.moc"
