// Unit conversions, Latin-1 text, forecast headings and the observation line's fill:
// composing a report's parts.

#include "Conversions.h"
#include "ForecastHeadings.h"
#include "Latin1Text.h"
#include "ObservationFill.h"

#include <QTest>

using namespace cirrovane;
using namespace cirrovane::gateway;

class TestConversions : public QObject {
    Q_OBJECT
private slots:
    void units_data();
    void units();
    void compassPoints_data();
    void compassPoints();
    void latin1_data();
    void latin1();
    void headingsByTimeOfDay_data();
    void headingsByTimeOfDay();
    void fourteenPeriodsFillFourBoxesAndTheExtendedLine();
    void fillsFromTheTwoHoursBeforeTheLatest_data();
    void fillsFromTheTwoHoursBeforeTheLatest();
};

void TestConversions::units_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0 C") << "F" << 0.0 << "32";
    QTest::newRow("half up: 21.5 C is 70.7 F") << "F" << 21.5 << "71";
    QTest::newRow("-4.45 F rounds to -4") << "F" << -20.25 << "-4";
    QTest::newRow("exact half below zero") << "F" << (-4.5 - 32) * 5 / 9 << "-5";
    QTest::newRow("-40") << "F" << -40.0 << "-40";
    QTest::newRow("24.1 km/h") << "mph" << 24.1 << "15";
    QTest::newRow("calm") << "mph" << 0.0 << "0";
    QTest::newRow("101660 Pa") << "inHg" << 101660.0 << "30.02";
    QTest::newRow("one decimal digit kept as two") << "inHg" << 101930.0 << "30.10";
    QTest::newRow("low pressure") << "inHg" << 96000.0 << "28.35";
}

void TestConversions::units() {
    QFETCH(QString, kind);
    QFETCH(double, value);
    QFETCH(QString, expected);
    std::string got = kind == "F"     ? std::to_string(FahrenheitFromCelsius(value))
                      : kind == "mph" ? std::to_string(MphFromKmh(value))
                                      : InchesOfMercury(value);
    QCOMPARE(QString::fromStdString(got), expected);
}

void TestConversions::compassPoints_data() {
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QString>("point");
    const char* points[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                            "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    for (int i = 0; i < 16; ++i)
        QTest::addRow("%s", points[i]) << i * 22.5 << points[i];
    QTest::newRow("half way rounds up") << 11.25 << "NNE";
    QTest::newRow("just below half way") << 11.2 << "N";
    QTest::newRow("360 is north") << 360.0 << "N";
    QTest::newRow("349 is north") << 349.0 << "N";
}

void TestConversions::compassPoints() {
    QFETCH(double, degrees);
    QFETCH(QString, point);
    QCOMPARE(QString::fromStdString(CompassPoint(degrees)), point);
}

void TestConversions::latin1_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("e acute stays one byte") << QStringLiteral("Café") << QByteArray("Caf\xE9");
    QTest::newRow("en dash") << QStringLiteral("icy – care") << QByteArray("icy - care");
    QTest::newRow("right quote") << QStringLiteral("It’s") << QByteArray("It's");
    QTest::newRow("okina and macron") << QStringLiteral("Kāneʻohe") << QByteArray("Kane'ohe");
    QTest::newRow("ellipsis and em dash") << QStringLiteral("a…b—c") << QByteArray("a...b--c");
    QTest::newRow("no spelling: visible mark") << QStringLiteral("☃ snow") << QByteArray("? snow");
    QTest::newRow("line breaks become spaces")
        << QStringLiteral("a\nb\r\nc") << QByteArray("a b c");
}

void TestConversions::latin1() {
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(ToLatin1Line(text)), expected);
    QCOMPARE(QByteArray::fromStdString(ToLatin1Lines(QStringLiteral("a\nb"))),
             QByteArray("a\r\nb"));
}

// The service's names at four times of day on Thursday 24 December 2026 (Christmas on
// Friday), each issued an hour before the pass, and the headings the forecast panel finds in
// order.
void TestConversions::headingsByTimeOfDay_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("headings");
    QTest::newRow("2 AM") << 2
                          << QStringList{"Overnight", "Thursday", "Thursday Night", "Christmas Day",
                                         "Friday Night"}
                          << QStringList{"TODAY", "TONIGHT", "FRIDAY", "FRIDAY NIGHT"};
    QTest::newRow("11 AM") << 11 << QStringList{"Today", "Tonight", "Christmas Day", "Friday Night"}
                           << QStringList{"TODAY", "TONIGHT", "FRIDAY", "FRIDAY NIGHT"};
    QTest::newRow("3 PM") << 15 << QStringList{"This Afternoon", "Tonight", "Christmas Day"}
                          << QStringList{"THIS AFTERNOON", "TONIGHT", "FRIDAY"};
    QTest::newRow("3 PM, rest of today") << 15 << QStringList{"Rest Of Today", "Tonight", "Friday"}
                                         << QStringList{"TODAY", "TONIGHT", "FRIDAY"};
    QTest::newRow("11 PM") << 23
                           << QStringList{"Tonight", "Christmas Day", "Friday Night", "Saturday"}
                           << QStringList{"TONIGHT", "FRIDAY", "FRIDAY NIGHT", "SATURDAY"};
}

void TestConversions::headingsByTimeOfDay() {
    QFETCH(int, hour);
    QFETCH(QStringList, names);
    QFETCH(QStringList, headings);
    std::vector<NamedPeriod> periods;
    for (const QString& name : names)
        periods.push_back({name, name.toStdString() + " text."});
    const QTimeZone zone("America/Chicago");
    const QDateTime now(QDate(2026, 12, 24), QTime(hour, 0), zone);
    const HeadedPeriods headed = HeadPeriods(periods, now.addSecs(-3600), now, zone);
    QStringList got;
    for (const ReportPeriod& p : headed.periods)
        got << QString::fromStdString(p.Heading);
    QCOMPARE(got, headings);
    if (names.first() == "Overnight") // its text leads the TODAY box, nothing is lost
        QCOMPARE(headed.periods.front().Text,
                 std::string("OVERNIGHT: Overnight text. TODAY: Thursday text."));
}

void TestConversions::fourteenPeriodsFillFourBoxesAndTheExtendedLine() {
    std::vector<ReportPeriod> periods;
    for (int i = 0; i < 14; ++i)
        periods.push_back({"P" + std::to_string(i), "t" + std::to_string(i) + "."});
    const PeriodSplit split = SplitPeriods(periods);
    QCOMPARE(split.boxed.size(), 4u);
    QVERIFY(split.extended);
    QVERIFY(split.extended->starts_with("P4...t4. P5...t5."));
    QVERIFY(split.extended->ends_with("P13...t13."));
    periods.resize(5);
    QCOMPARE(SplitPeriods(periods).boxed.size(), 5u);
    QVERIFY(!SplitPeriods(periods).extended);
}

// The latest observation lacks its temperature; an earlier one has it. However old the latest
// is, only the two hours before it count, never the two hours before the pass.
void TestConversions::fillsFromTheTwoHoursBeforeTheLatest_data() {
    QTest::addColumn<int>("minutesEarlier"); // the earlier observation, before the latest
    QTest::addColumn<bool>("filled");
    QTest::newRow("an hour") << 60 << true;
    QTest::newRow("two hours") << 120 << true;
    QTest::newRow("two hours and a minute") << 121 << false;
    QTest::newRow("later than the latest") << -10 << false;
}

void TestConversions::fillsFromTheTwoHoursBeforeTheLatest() {
    QFETCH(int, minutesEarlier);
    QFETCH(bool, filled);
    // Three days old, as a station that stopped reporting leaves it.
    Observation latest;
    latest.time = QDateTime::fromString("2026-12-21T20:54:00Z", Qt::ISODate);
    latest.humidity = 80;
    latest.newestUsed = latest.time;
    Observation earlier;
    earlier.time = latest.time.addSecs(-60 * minutesEarlier);
    earlier.celsius = -3.9;
    const Observation o = FillFromHistory(latest, {earlier});
    QCOMPARE(o.celsius.has_value(), filled);
    QCOMPARE(o.humidity.value_or(0), 80.0);
    QCOMPARE(o.newestUsed, latest.time);
}

QTEST_GUILESS_MAIN(TestConversions)
#include "test_conversions.moc"
