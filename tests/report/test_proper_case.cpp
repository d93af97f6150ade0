#include "ProperCase.h"
#include "ReportTestSupport.h"

#include <QTest>

using namespace cirrovane;
using cirrovane::test::bytes;
using cirrovane::test::view;

class TestProperCase : public QObject {
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void longTextIsOnlyTrimmed();
};

void TestProperCase::formats_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("sentences") << QByteArray("MOSTLY SUNNY. HIGH 75.")
                               << QByteArray("Mostly sunny. High 75.");
    QTest::newRow("abbreviation") << QByteArray("A.M. CLOUDS") << QByteArray("A.m. Clouds");
    QTest::newRow("no space after period")
        << QByteArray("LOWS 20 TO 25.WINDS LIGHT.") << QByteArray("Lows 20 to 25.winds light.");
    QTest::newRow("decimal point") << QByteArray("1.5 INCHES") << QByteArray("1.5 inches");
    QTest::newRow("three periods, no space") << QByteArray("RAIN LIKELY...HEAVY AT TIMES.")
                                             << QByteArray("Rain likely...heavy at times.");
    QTest::newRow("digit starts a sentence") << QByteArray("CHANCE OF RAIN... 40 PERCENT.")
                                             << QByteArray("Chance of rain... 40 percent.");
    QTest::newRow("odd run of periods") << QByteArray("WORD... NEXT") << QByteArray("Word... Next");
    QTest::newRow("even run of periods") << QByteArray("WORD.. NEXT") << QByteArray("Word.. next");
    QTest::newRow("line break is no space")
        << QByteArray("SUNNY.\r\nHIGH 75.") << QByteArray("Sunny.  high 75.");
    QTest::newRow("space after line break")
        << QByteArray("SUNNY.\r\n HIGH") << QByteArray("Sunny.   High");
    QTest::newRow("leading period") << QByteArray(".RAIN") << QByteArray(".rain");
    QTest::newRow("never raises") << QByteArray("mostly sunny.") << QByteArray("mostly sunny.");
    QTest::newRow("spaces trimmed") << QByteArray("  HIGH 75.  ") << QByteArray("High 75.");
    QTest::newRow("leading line break kept") << QByteArray("\r\nSUNNY") << QByteArray("  Sunny");
    QTest::newRow("trailing line feed kept") << QByteArray("SUNNY\n ") << QByteArray("Sunny ");
    QTest::newRow("tab is no space") << QByteArray("\tHIGH. \tLOW") << QByteArray("\thigh. \tlow");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("spaces only") << QByteArray("   ") << QByteArray();
    // Latin-1 capitals lower too; the multiplication sign and sharp s have no other case.
    QTest::newRow("Latin-1") << QByteArray("\xc9T\xc9 \xc0 \xd7\xdf\xde")
                             << QByteArray("\xc9t\xe9 \xe0 \xd7\xdf\xfe");
}

void TestProperCase::formats() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);

    const QByteArray before = input;
    QCOMPARE(bytes(ProperCase(view(input))), expected);
    QCOMPARE(input, before);
}

void TestProperCase::longTextIsOnlyTrimmed() {
    const QByteArray longest = "A." + QByteArray(32765, 'B');
    QCOMPARE(bytes(ProperCase(view("  " + longest + " "))), "A.b" + QByteArray(32764, 'b'));

    const QByteArray tooLong = "A.\r\n" + QByteArray(32764, 'B');
    QCOMPARE(bytes(ProperCase(view("  " + tooLong + " "))), tooLong);
}

QTEST_APPLESS_MAIN(TestProperCase)
#include "test_proper_case.moc"
