#include "CurrentConditions.h"
#include "ReportLayout.h"
#include "ReportTestSupport.h"
#include "TestFiles.h"

#include <QTest>

using namespace cirrovane;
using cirrovane::test::bytes;
using cirrovane::test::orAbsent;
using cirrovane::test::ReadFixture;
using cirrovane::test::view;

Q_DECLARE_METATYPE(cirrovane::TempColor)

namespace {

// The header sentence and ruled line as the writer lays them out.
const QByteArray header = [] {
    ReportFields fields;
    fields.CityName = "Springfield";
    fields.StateAbbreviation = "IL";
    fields.TimeText = "4 PM CST";
    fields.DateText = "05 FEB 97";
    return bytes(LayOutHeader(fields));
}();

// A well-formed report around the given observation line.
QByteArray reportWith(const QByteArray& observation) {
    return header + observation + "\r\nZONE FORECAST\r\n";
}

} // namespace

class TestCurrentConditions : public QObject {
    Q_OBJECT

private slots:
    void readsSpringfieldReport();
    void temperature_data();
    void temperature();
    void observationFields_data();
    void observationFields();
    void statement_data();
    void statement();
    void brokenLayouts_data();
    void brokenLayouts();
    void commaPositionIs16Bit();
    void findsTheReport_data();
    void findsTheReport();
};

void TestCurrentConditions::readsSpringfieldReport() {
    const QByteArray report = ReadFixture("reports/springfield.txt");
    QVERIFY(!report.isEmpty());
    const CurrentConditions c = ReadCurrentConditions(view(report));

    QCOMPARE(orAbsent(c.DateTime), QByteArray("05 FEB 97\r\n4 PM CST"));
    QCOMPARE(orAbsent(c.CityName), QByteArray("Springfield"));
    QCOMPARE(c.Temperature, std::int16_t{28});
    QCOMPARE(c.Color, TempColor::Blue);
    QCOMPARE(bytes(c.Humidity), QByteArray("65%"));
    QCOMPARE(bytes(c.Wind), QByteArray("NW\r\n12"));
    QCOMPARE(bytes(c.Pressure), QByteArray("30.02"));
    QCOMPARE(bytes(c.Conditions), QByteArray("Light snow"));
    QVERIFY(c.HasStatement);
    const qsizetype rest = report.indexOf("Light snow\r\n") + 12;
    QCOMPARE(bytes(c.ForecastText), report.mid(rest));
}

void TestCurrentConditions::temperature_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("expected");
    QTest::addColumn<TempColor>("color");

    QTest::newRow("32 is blue") << QByteArray("32") << 32 << TempColor::Blue;
    QTest::newRow("-5 is blue") << QByteArray("-5") << -5 << TempColor::Blue;
    QTest::newRow("33 is black") << QByteArray("33") << 33 << TempColor::Black;
    QTest::newRow("79 is black") << QByteArray("79") << 79 << TempColor::Black;
    QTest::newRow("80 is red") << QByteArray("80") << 80 << TempColor::Red;
    QTest::newRow("104 is red") << QByteArray("104") << 104 << TempColor::Red;
    QTest::newRow("half goes down to even") << QByteArray("72.5") << 72 << TempColor::Black;
    QTest::newRow("half goes up to even") << QByteArray("73.5") << 74 << TempColor::Black;
    QTest::newRow("just above half")
        << QByteArray("72.5000000000000000000001") << 73 << TempColor::Black;
    QTest::newRow("negative half") << QByteArray("-0.5") << 0 << TempColor::Blue;
    QTest::newRow("leading letter") << QByteArray("M5") << 0 << TempColor::Blue;
    QTest::newRow("stops at first misfit") << QByteArray("45F/7C") << 45 << TempColor::Black;
    QTest::newRow("second point stops") << QByteArray("1.5.9") << 2 << TempColor::Blue;
    QTest::newRow("plus sign") << QByteArray("+81") << 81 << TempColor::Red;
    QTest::newRow("exponent E") << QByteArray("4.5e1") << 45 << TempColor::Black;
    QTest::newRow("exponent D") << QByteArray("1D2") << 100 << TempColor::Red;
    QTest::newRow("exponent digits only") << QByteArray("2E1") << 20 << TempColor::Blue;
    QTest::newRow("signed exponent ends the reading")
        << QByteArray("4000E-2") << 4000 << TempColor::Red;
    QTest::newRow("minus after E") << QByteArray("1E-1") << 1 << TempColor::Blue;
    QTest::newRow("plus after E") << QByteArray("2E+1") << 2 << TempColor::Blue;
    QTest::newRow("no digits before the point") << QByteArray(".7") << 0 << TempColor::Blue;
    QTest::newRow("point without digits, then E") << QByteArray("1.E2") << 1 << TempColor::Blue;
    QTest::newRow("point without digits, then D") << QByteArray("5.D1") << 5 << TempColor::Blue;
    QTest::newRow("point at the end") << QByteArray("45.") << 45 << TempColor::Black;
    QTest::newRow("exponent without digits") << QByteArray("50E+") << 50 << TempColor::Black;
    QTest::newRow("tabs and line feeds skipped") << QByteArray("\t6\n5") << 65 << TempColor::Black;
    QTest::newRow("hexadecimal") << QByteArray("&H3c") << 60 << TempColor::Black;
    QTest::newRow("hexadecimal FFFF is out of range")
        << QByteArray("&HFFFF") << 0 << TempColor::Blue;
    QTest::newRow("hexadecimal 8000 is out of range")
        << QByteArray("&H8000") << 0 << TempColor::Blue;
    QTest::newRow("hexadecimal 7FFF") << QByteArray("&h7FFF") << 32767 << TempColor::Red;
    QTest::newRow("octal 177777 is out of range") << QByteArray("&O177777") << 0 << TempColor::Blue;
    QTest::newRow("hexadecimal 32-bit, out of range")
        << QByteArray("&H10000") << 0 << TempColor::Blue;
    QTest::newRow("octal") << QByteArray("&o120") << 80 << TempColor::Red;
    QTest::newRow("octal stops at 8") << QByteArray("&O78") << 7 << TempColor::Blue;
    QTest::newRow("ampersand alone") << QByteArray("&40") << 0 << TempColor::Blue;
    QTest::newRow("upper 16-bit bound") << QByteArray("32767.4") << 32767 << TempColor::Red;
    QTest::newRow("rounds past upper bound") << QByteArray("32767.5") << 0 << TempColor::Blue;
    QTest::newRow("lower bound by rounding") << QByteArray("-32768.5") << -32768 << TempColor::Blue;
    QTest::newRow("huge exponent") << QByteArray("1E999999999999999999") << 0 << TempColor::Blue;
    QTest::newRow("small value") << QByteArray("0.0000049") << 0 << TempColor::Blue;
    QTest::newRow("thousands of digits") << QByteArray(5000, '9') << 0 << TempColor::Blue;
    QTest::newRow("thousands of leading zeros")
        << QByteArray(5000, '0') + "81.5" << 82 << TempColor::Red;
}

void TestCurrentConditions::temperature() {
    QFETCH(QByteArray, field);
    QFETCH(int, expected);
    QFETCH(TempColor, color);

    const CurrentConditions c = ReadCurrentConditions(view(reportWith(field + " 65%")));
    QCOMPARE(c.Temperature, static_cast<std::int16_t>(expected));
    QCOMPARE(c.Color, color);
    QCOMPARE(bytes(c.Humidity), QByteArray("65%"));
}

void TestCurrentConditions::observationFields_data() {
    QTest::addColumn<QByteArray>("observation");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<QByteArray>("humidity");
    QTest::addColumn<QByteArray>("wind");
    QTest::addColumn<QByteArray>("pressure");
    QTest::addColumn<QByteArray>("conditions");

    QTest::newRow("twelve fields")
        << QByteArray("70 40% SW at 8 29.90 Fair and very warm for Feb") << 70 << QByteArray("40%")
        << QByteArray("SW\r\n8") << QByteArray("29.90") << QByteArray("Fair and very warm");
    QTest::newRow("six fields") << QByteArray("70 40% SW at 8 29.90") << 70 << QByteArray("40%")
                                << QByteArray("SW\r\n8") << QByteArray("29.90") << QByteArray();
    QTest::newRow("seven fields") << QByteArray("70 40% CALM - 0 29.90 Haze") << 70
                                  << QByteArray("40%") << QByteArray("CALM\r\n0")
                                  << QByteArray("29.90") << QByteArray("Haze");
    QTest::newRow("padded with spaces")
        << QByteArray("   70   40%  SW at 8 29.90 Fair   ") << 70 << QByteArray("40%")
        << QByteArray("SW\r\n8") << QByteArray("29.90") << QByteArray("Fair");
    // The number reader skips the tab, so the whole line reads as 7040.
    QTest::newRow("tab-separated columns are one field")
        << QByteArray("70\t40%\tSW\tat\t8\t29.90\tFair") << 7040 << QByteArray()
        << QByteArray("\r\n") << QByteArray() << QByteArray();
}

void TestCurrentConditions::observationFields() {
    QFETCH(QByteArray, observation);
    QFETCH(int, temperature);
    QFETCH(QByteArray, humidity);
    QFETCH(QByteArray, wind);
    QFETCH(QByteArray, pressure);
    QFETCH(QByteArray, conditions);

    const CurrentConditions c = ReadCurrentConditions(view(reportWith(observation)));
    QCOMPARE(c.Temperature, static_cast<std::int16_t>(temperature));
    QCOMPARE(bytes(c.Humidity), humidity);
    QCOMPARE(bytes(c.Wind), wind);
    QCOMPARE(bytes(c.Pressure), pressure);
    QCOMPARE(bytes(c.Conditions), conditions);
    QCOMPARE(bytes(c.ForecastText), QByteArray("ZONE FORECAST\r\n"));
}

void TestCurrentConditions::statement_data() {
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<bool>("expected");

    const QByteArray plain = reportWith("28 65%");
    QTest::newRow("none") << plain << false;
    QTest::newRow("winter, in the forecast part") << plain + "Winter weather statement\r\n" << true;
    QTest::newRow("special, in the header") << "Special weather statement" + plain.mid(7) << true;
    QTest::newRow("lower case is not found") << plain + "winter weather statement\r\n" << false;
    QTest::newRow("different capitals are not found") << plain + "SPECIAL WEATHER STATEMENT\r\n"
                                                      << false;
}

void TestCurrentConditions::statement() {
    QFETCH(QByteArray, report);
    QFETCH(bool, expected);
    QCOMPARE(ReadCurrentConditions(view(report)).HasStatement, expected);
}

// Each row gives the whole record, so a step that leaks into another shows up.
void TestCurrentConditions::brokenLayouts_data() {
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QByteArray>("dateTime");
    QTest::addColumn<QByteArray>("city");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<QByteArray>("humidity");
    QTest::addColumn<QByteArray>("wind");
    QTest::addColumn<QByteArray>("pressure");
    QTest::addColumn<QByteArray>("conditions");
    QTest::addColumn<QByteArray>("forecast");

    const QByteArray absent("<absent>");
    const QByteArray dateTime("05 FEB 97\r\n4 PM CST");
    const QByteArray obs("28 65% NW at 12 30.02 Light snow");

    QTest::newRow("empty report") << QByteArray() << absent << absent << 0 << QByteArray()
                                  << QByteArray("\r\n") << QByteArray() << QByteArray()
                                  << QByteArray();

    const QByteArray lfOnly =
        "Weather at 4 PM CST on 05 FEB 97 for Springfield, IL\n=====\n" + obs + "\nREST\n";
    QTest::newRow("line feeds only")
        << lfOnly << dateTime << QByteArray("Springfield") << 0 << QByteArray()
        << QByteArray("\r\n") << QByteArray() << QByteArray() << lfOnly.mid(1);

    QTest::newRow("no comma after the city")
        << "Weather at 4 PM CST on 05 FEB 97 for Springfield IL\r\n=====\r\n" + obs + "\r\nREST"
        << dateTime << absent << 0 << QByteArray("4") << QByteArray("PM\r\non") << QByteArray("05")
        << QByteArray("FEB 97 for Springfield") << "=====\r\n" + obs + "\r\nREST";

    QTest::newRow("no ruled line")
        << "Weather at 4 PM CST on 05 FEB 97 for Springfield, IL\r\n" + obs + "\r\nREST" << dateTime
        << QByteArray("Springfield") << 0 << QByteArray("at") << QByteArray("4\r\nCST")
        << QByteArray("on") << QByteArray("05 FEB 97 for") << obs + "\r\nREST";

    const QByteArray unended = header + obs;
    QTest::newRow("observation line without line end")
        << unended << dateTime << QByteArray("Springfield") << 0 << QByteArray()
        << QByteArray("\r\n") << QByteArray() << QByteArray() << unended.mid(1);

    QTest::newRow("no on after at")
        << "Weather at 4 PM CST\r\n=====\r\n" + obs + "\r\nREST" << absent << absent << 0
        << QByteArray("4") << QByteArray("PM\r\n") << QByteArray() << QByteArray()
        << "=====\r\n" + obs + "\r\nREST";
}

void TestCurrentConditions::brokenLayouts() {
    QFETCH(QByteArray, report);
    const CurrentConditions c = ReadCurrentConditions(view(report));

    QTEST(orAbsent(c.DateTime), "dateTime");
    QTEST(orAbsent(c.CityName), "city");
    QTEST(static_cast<int>(c.Temperature), "temperature");
    QTEST(bytes(c.Humidity), "humidity");
    QTEST(bytes(c.Wind), "wind");
    QTEST(bytes(c.Pressure), "pressure");
    QTEST(bytes(c.Conditions), "conditions");
    QTEST(bytes(c.ForecastText), "forecast");
}

// The comma position is kept in 16 bits: one beyond 32767 is not taken, and the city and
// the ruled-line search are lost with it.
void TestCurrentConditions::commaPositionIs16Bit() {
    const QByteArray start = "Weather at 4 PM CST on 05 FEB 97 for ";
    for (const int commaAt : {32767, 32768}) {
        const QByteArray city(commaAt - static_cast<int>(start.size()) - 1, 'x');
        const QByteArray report = start + city + ", IL\r\n=====\r\n28 65%\r\n";
        QCOMPARE(report.indexOf(',') + 1, commaAt);
        const CurrentConditions c = ReadCurrentConditions(view(report));
        QCOMPARE(orAbsent(c.DateTime), QByteArray("05 FEB 97\r\n4 PM CST"));
        if (commaAt == 32767) {
            QCOMPARE(orAbsent(c.CityName), city);
            QCOMPARE(bytes(c.Humidity), QByteArray("65%"));
        } else {
            QCOMPARE(orAbsent(c.CityName), QByteArray("<absent>"));
            QCOMPARE(bytes(c.Humidity), QByteArray("4"));
        }
    }
}

// Found tells a report from a reply that only looks a little like one: it needs the whole
// header sentence, the ruled line after it and an observation line, however short.
void TestCurrentConditions::findsTheReport_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("found");

    const QByteArray obs("28 65% NW at 12 30.02 Light snow");
    QTest::newRow("a whole report") << ReadFixture("reports/springfield.txt") << true;
    QTest::newRow("six fields") << reportWith("70 40% SW at 8 29.90") << true;
    QTest::newRow("temperature alone, last line") << header + "28\r\n" << true;
    QTest::newRow("no city name") << "Weather at 4 PM CST on 05 FEB 97 for, IL\r\n=====\r\n" + obs +
                                         "\r\n"
                                  << true;

    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("gophernicus's missing file")
        << QByteArray("Error: File or directory not found! (null)\r\n" + QByteArray(67, '_') +
                      "\r\n\r\n   Gophered by Gophernicus/3.1.1 on Debian/12 x86_64\r\n")
        << false;
    QTest::newRow("Gopher error line")
        << QByteArray(
               "3'/0/um-weather/QQX.DAT' does not exist (no handler found)\t\terror.host\t1\r\n")
        << false;
    QTest::newRow("no comma after the city")
        << "Weather at 4 PM CST on 05 FEB 97 for Springfield IL\r\n=====\r\n" + obs + "\r\n"
        << false;
    QTest::newRow("no ruled line")
        << "Weather at 4 PM CST on 05 FEB 97 for Springfield, IL\r\n" + obs + "\r\n"
        << false;
    QTest::newRow("ruled line before the header")
        << "=====\r\nWeather at 4 PM CST on 05 FEB 97 for Springfield, IL\r\n" + obs + "\r\n"
        << false;
    QTest::newRow("empty observation line") << header + "   \r\nZONE FORECAST\r\n" << false;
    QTest::newRow("observation line without line end") << header + obs << false;
    QTest::newRow("line feeds only")
        << "Weather at 4 PM CST on 05 FEB 97 for Springfield, IL\n=====\n" + obs + "\n"
        << false;
}

void TestCurrentConditions::findsTheReport() {
    QFETCH(QByteArray, text);
    QTEST(ReadCurrentConditions(view(text)).Found, "found");
}

QTEST_APPLESS_MAIN(TestCurrentConditions)
#include "test_current_conditions.moc"
