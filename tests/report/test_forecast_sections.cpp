#include "CurrentConditions.h"
#include "ForecastSections.h"
#include "ReportLayout.h"
#include "ReportTestSupport.h"
#include "TestFiles.h"

#include <QTest>

using namespace cirrovane;
using cirrovane::test::bytes;
using cirrovane::test::orAbsent;
using cirrovane::test::ReadFixture;
using cirrovane::test::view;

namespace {

QByteArray lines(std::initializer_list<QByteArray> text) {
    QByteArray out;
    for (const QByteArray& line : text)
        out += line + "\r\n";
    return out;
}

const QByteArray endMarker = "The National Weather Service data follows.\r\n";

// The body followed by the section as the writer lays it out, then the end line.
QByteArray withStatement(const QByteArray& body, const QByteArray& statement) {
    return body + bytes(StatementSection(StatementKind::Special, view(statement))) + endMarker;
}

QByteArray withExtended(const QByteArray& body, const QByteArray& extended) {
    return body + bytes(ExtendedSection(view(extended))) + endMarker;
}

// Shown slots as "heading|text"; a hidden slot before a shown one appears as "-", and a
// hidden slot that still holds text as "<hidden text>".
QByteArrayList shownBoxes(const ForecastSections& r) {
    QByteArrayList out;
    for (const ForecastBox& box : r.Boxes) {
        if (box.Shown)
            out << bytes(box.HeadingText) + "|" + bytes(box.BoxText);
        else if (!box.HeadingText.empty() || !box.BoxText.empty())
            out << "<hidden text>";
        else
            out << "-";
    }
    while (!out.isEmpty() && out.last() == "-")
        out.removeLast();
    return out;
}

const QByteArray notAvailable = "|Extended forecast not available.";
const QByteArray issued = lines({"ZONE FORECAST FOR DETROIT AREA", "330 AM EST MON FEB 3 1997"});
const QByteArray dtwTitle = "For DTW as of 330 AM EST MON FEB 3 1997";

} // namespace

class TestForecastSections : public QObject {
    Q_OBJECT

private slots:
    void sections_data();
    void sections();
    void cutPositions_data();
    void cutPositions();
    void headingTable_data();
    void headingTable();
};

void TestForecastSections::sections_data() {
    QTest::addColumn<QByteArray>("forecast");
    QTest::addColumn<int>("weekday");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("statement");
    QTest::addColumn<QByteArrayList>("boxes");

    const QByteArray absent("<absent>");
    const int monday = 1;

    QTest::newRow("worked example")
        << ReadFixture("reports/dtw-forecast.txt") << monday << dtwTitle << absent
        << QByteArrayList{" Today...|Sunny. High 30.", " Tonight...|Clear. Low 10.",
                          " Tuesday...|Cloudy", notAvailable};

    const QByteArray springfield = ReadFixture("reports/springfield.txt");
    QTest::newRow("whole report, read on a Wednesday")
        << bytes(ReadCurrentConditions(view(springfield)).ForecastText) << 3
        << QByteArray("For DTW as of 330 PM CST WED FEB 5 1997")
        << QByteArray("...LIGHT SNOW WILL CONTINUE THROUGH THIS EVENING...\r\n"
                      "SNOW ACCUMULATIONS OF 1 TO 2 INCHES ARE EXPECTED BEFORE\r\n"
                      "THE SNOW ENDS AROUND MIDNIGHT. DRIVE CAREFULLY.\r\n")
        << QByteArrayList{" Tonight...|Light snow ending. Low 20. Northwest wind 10 to 15 mph.",
                          " Thursday...|Partly cloudy. High 30.",
                          " Thursday night...|Clear and cold. Low 12.", " Friday...|Sunny. High 35",
                          "State Extended Forecast|Saturday through monday...dry. Highs in the "
                          "30s. Lows 15 to 20."};

    QTest::newRow("issued the day before")
        << issued +
               lines({" TONIGHT...CLOUDY. LOW 20.", " MONDAY...SNOW LIKELY. HIGH 28.",
                      " MONDAY NIGHT...SNOW ENDING.", " TUESDAY...PARTLY SUNNY.",
                      " WEDNESDAY...SUNNY."}) +
               endMarker
        << monday << dtwTitle << absent
        << QByteArrayList{" Tonight...|Cloudy. Low 20.   Monday...snow likely. High 28.   "
                          "Monday night...snow ending.",
                          " Tuesday...|Partly sunny.", " Wednesday...|Sunny", notAvailable};

    const QByteArray extended = "THURSDAY THROUGH SATURDAY...CHANCE OF SNOW. HIGHS 25 TO 30.\r\n";
    const QByteArray extendedBox =
        "State Extended Forecast|Thursday through saturday...chance of snow. Highs 25 to 30.";
    QTest::newRow("extended forecast and five headings")
        << withExtended(issued + lines({" TODAY...SUNNY.", " TONIGHT...CLEAR.", " TUESDAY...WINDY.",
                                        " TUESDAY NIGHT...CLEAR.", " WEDNESDAY...SUNNY."}),
                        extended)
        << monday << dtwTitle << absent
        << QByteArrayList{" Today...|Sunny.", " Tonight...|Clear.", " Tuesday...|Windy.",
                          " Tuesday night...|Clear.   Wednesday...sunny", extendedBox};

    QTest::newRow("five headings fill every box")
        << issued +
               lines({" TODAY...SUNNY.", " TONIGHT...CLEAR.", " TUESDAY...WINDY.",
                      " TUESDAY NIGHT...CLEAR.", " WEDNESDAY...SUNNY.",
                      " WEDNESDAY NIGHT...FOG."}) +
               endMarker
        << monday << dtwTitle << absent
        << QByteArrayList{" Today...|Sunny.", " Tonight...|Clear.", " Tuesday...|Windy.",
                          " Tuesday night...|Clear.",
                          " Wednesday...|Sunny.   Wednesday night...fog"};

    QTest::newRow("extended forecast, no heading")
        << withExtended(issued + lines({"NO PERIODS TODAY"}), extended) << monday << dtwTitle
        << absent << QByteArrayList{extendedBox};

    QTest::newRow("this afternoon")
        << issued + lines({" THIS AFTERNOON...SHOWERS.", " TONIGHT...RAIN."}) + endMarker << monday
        << dtwTitle << absent
        << QByteArrayList{" Afternoon...|Showers.", " Tonight...|Rain", notAvailable};

    // A heading in the user's language is no heading: reports name their periods in English.
    QTest::newRow("weekday in another language")
        << issued +
               lines({" TODAY...SUNNY.", " TONIGHT...CLEAR.", " TUESDAY...CLOUDY.",
                      " MI\xc9RCOLES...RAIN."}) +
               endMarker
        << monday << dtwTitle << absent
        << QByteArrayList{" Today...|Sunny.", " Tonight...|Clear.",
                          " Tuesday...|Cloudy.   Mi\xe9rcoles...rain", notAvailable};

    QTest::newRow("statement without issue-time line")
        << withStatement(lines({"ZONE FORECAST", " TODAY...SUNNY."}),
                         "...Snow squalls LIKELY...\r\n")
        << monday << QByteArray("For DTW N/A") << QByteArray("...Snow squalls LIKELY...\r\n")
        << QByteArrayList();

    QTest::newRow("issue-time line without carriage return")
        << QByteArray("ZONE\n330 AM EST MONxyz") << monday
        << QByteArray("For DTW as of 330 AM EST MON") << absent << QByteArrayList{notAvailable};

    // Texts that do not follow the layout: every cut that comes out negative is "".
    QTest::newRow("empty text") << QByteArray() << monday << QByteArray("For DTW N/A") << absent
                                << QByteArrayList();
    QTest::newRow("two characters")
        << QByteArray("\n5") << monday << QByteArray("For DTW N/A") << absent << QByteArrayList();
    QTest::newRow("statement marker at the start")
        << "Winter weather statement\n1 PM\r\n TODAY...SUNNY.\r\n" + endMarker << monday
        << QByteArray("For DTW N/A") << QByteArray() << QByteArrayList();
    QTest::newRow("markers in the wrong order")
        << "\n1 PM\r\nState extended forecastSpecial weather statement" + QByteArray(200, '-')
        << monday << QByteArray("For DTW N/A") << QByteArray() << QByteArrayList();
    QTest::newRow("heading right behind heading")
        << issued + lines({" TODAY... TONIGHT...RAIN."}) + endMarker << monday << dtwTitle << absent
        << QByteArrayList{" Today...|", " Tonight...|Rain", notAvailable};
    QTest::newRow("heading at the very end")
        << issued + " TODAY..." + endMarker << monday << dtwTitle << absent
        << QByteArrayList{" Today...|", notAvailable};

    const QByteArray longSection(40000, 'A');
    QTest::newRow("section beyond 16-bit lengths")
        << issued + lines({" TODAY..." + longSection + ".", " TONIGHT...CLEAR."}) + endMarker
        << monday << dtwTitle << absent
        << QByteArrayList{" Today...|" + longSection + ".", " Tonight...|Clear", notAvailable};
}

void TestForecastSections::sections() {
    QFETCH(QByteArray, forecast);
    QFETCH(int, weekday);

    const ForecastSections r = ReadForecastSections(view(forecast), weekday, "DTW");
    QTEST(bytes(r.Title), "title");
    QTEST(orAbsent(r.Statement), "statement");
    QTEST(shownBoxes(r), "boxes");
}

// Markers at 200 (statement), 600 (extended) and 900 (end) in a text whose filler letters
// tell every position apart.
void TestForecastSections::cutPositions_data() {
    QTest::addColumn<bool>("withEnd");
    QTest::addColumn<int>("extendedLast");
    QTest::newRow("with end marker") << true << 899;
    QTest::newRow("without end marker: three characters dropped") << false << 997;
}

void TestForecastSections::cutPositions() {
    QFETCH(bool, withEnd);
    QFETCH(int, extendedLast);

    QByteArray f(1000, ' ');
    for (int i = 0; i < f.size(); ++i)
        f[i] = static_cast<char>('a' + (i + 1) % 26);
    auto place = [&f](int position, const QByteArray& text) {
        f.replace(position - 1, text.size(), text);
    };
    place(10, "\n1 PM\r\n TODAY...");
    place(200, "Special weather statement");
    place(600, "State extended forecast");
    if (withEnd)
        place(900, "The National Weather Service data");
    auto span = [&f](int first, int last) { return f.mid(first - 1, last - first + 1); };

    const ForecastSections r = ReadForecastSections(view(f), 1, "DTW");
    QCOMPARE(bytes(r.Title), QByteArray("For DTW as of 1 PM"));
    QCOMPARE(orAbsent(r.Statement), span(271, 538));
    // The body is 1 to 136; its one section drops the body's last three characters.
    QCOMPARE(shownBoxes(r), (QByteArrayList{" Today...|" + span(26, 133),
                                            "State Extended Forecast|" + span(691, extendedLast)}));
}

void TestForecastSections::headingTable_data() {
    QTest::addColumn<int>("weekday");
    QTest::addColumn<QByteArrayList>("expected");

    const QByteArrayList fixed{" TODAY...", " AFTERNOON...", " TONIGHT..."};
    QByteArrayList monday = fixed;
    for (const char* day :
         {"TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY", "MONDAY"})
        monday << " " + QByteArray(day) + "..."
               << " " + QByteArray(day) + " NIGHT...";
    QTest::newRow("Monday") << 1 << monday;

    QByteArrayList sunday = fixed;
    sunday << monday.mid(15) << monday.mid(3, 12);
    QTest::newRow("Sunday") << 7 << sunday;
}

void TestForecastSections::headingTable() {
    QFETCH(int, weekday);

    QByteArrayList table;
    for (const std::string& entry : ForecastHeadingTable(weekday))
        table << bytes(entry);
    QTEST(table, "expected");
}

QTEST_APPLESS_MAIN(TestForecastSections)
#include "test_forecast_sections.moc"
