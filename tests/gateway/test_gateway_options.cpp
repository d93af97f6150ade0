// A command line that asks for too much is refused with the reason; what it may ask is read.
#include "GatewayOptions.h"

#include <QTest>

using namespace cirrovane;
using namespace cirrovane::gateway;

// QTest runs commandLine once for each row that commandLine_data adds. The column names and types
// declared there must match the QFETCH calls.
class TestGatewayOptions : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
};

void TestGatewayOptions::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error"); // empty: accepted
    QTest::addColumn<QStringList>("stations");
    QTest::addColumn<int>("every"); // seconds; 0: one pass
    QTest::addColumn<int>("watch"); // seconds between polls of the alerts; 0: off
    // This prefix is shared by the rejected --every rows, and each of them appends the text it
    // refused. For example, "25h" expects interval + "25h".
    const QString interval = "not an interval from 1s to 24h (such as 10m, 90s, 1h): ";
    // 24h is the upper bound and is still accepted: 24 × 3600 = 86400 seconds. The alert watch
    // stays at its 30-second default.
    QTest::newRow("--every 24h") << QStringList{"--every", "24h"} << "" << QStringList() << 86400
                                 << 30;
    QTest::newRow("--every 25h") << QStringList{"--every", "25h"} << interval + "25h"
                                 << QStringList() << 0 << 30;
    // 2147484 s is 2,147,484,000 ms, which is more than 2^31 = 2,147,483,648 ms.
    QTest::newRow("--every past a timer's 2^31 ms")
        << QStringList{"--every", "2147484s"} << interval + "2147484s" << QStringList() << 0 << 30;
    QTest::newRow("--api with a query")
        << QStringList{"--api", "https://api.weather.gov/?station=KSPI"}
        << "the API URL takes no query or fragment: https://api.weather.gov/?station=KSPI"
        << QStringList() << 0 << 30;
    QTest::newRow("--api with a fragment")
        << QStringList{"--api", "https://api.weather.gov/#x"}
        << "the API URL takes no query or fragment: https://api.weather.gov/#x" << QStringList()
        << 0 << 30;
    QTest::newRow("--api on another scheme")
        << QStringList{"--api", "file:///etc/passwd"}
        << "not an http or https URL: file:///etc/passwd" << QStringList() << 0 << 30;
    QTest::newRow("--api with a path: a mirror")
        << QStringList{"--api", "https://mirror.example/nws"} << "" << QStringList() << 0 << 30;
    // Codes come back upper-cased and trimmed, with repeats dropped in first-seen order, so
    // "spi,SPI, bos" yields SPI, BOS.
    QTest::newRow("--stations naming one twice")
        << QStringList{"--stations", "spi,SPI, bos"} << "" << QStringList{"SPI", "BOS"} << 0 << 30;
    QTest::newRow("--every, the alerts watched by default")
        << QStringList{"--every", "10m"} << "" << QStringList() << 600 << 30;
    QTest::newRow("--alert-watch 1m")
        << QStringList{"--every", "10m", "--alert-watch", "1m"} << "" << QStringList() << 600 << 60;
    QTest::newRow("--alert-watch off")
        << QStringList{"--every", "10m", "--alert-watch", "off"} << "" << QStringList() << 600 << 0;
    // A zero interval is refused under the watch's own message, which offers "off" as the
    // alternative to 1s–24h.
    QTest::newRow("--alert-watch 0s")
        << QStringList{"--every", "10m", "--alert-watch", "0s"}
        << "not an interval from 1s to 24h (such as 30s, 1m) or off: 0s" << QStringList() << 0 << 0;
    // Without --every there is a single pass, so a watch interval has nothing to poll between and
    // is refused.
    QTest::newRow("--alert-watch with one pass")
        << QStringList{"--alert-watch", "30s"}
        << "--alert-watch polls between the passes of --every" << QStringList() << 0 << 0;
}

void TestGatewayOptions::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(QStringList, stations);
    QFETCH(int, every);
    QFETCH(int, watch);
    // The program name and an --out folder are prepended, so each row lists only the options it
    // tests.
    const ParsedOptions parsed =
        ParseGatewayOptions(QStringList{"cirrovane-gateway", "--out", "/tmp/x"} + arguments);
    QCOMPARE(parsed.text, error);
    // An error makes the program exit with status 2.
    QCOMPARE(parsed.action,
             error.isEmpty() ? ParsedOptions::Action::Run : ParsedOptions::Action::Error);
    // A refused command line carries no options worth checking, so the row ends here.
    if (!error.isEmpty())
        return;
    QCOMPARE(parsed.options.stations, stations);
    // An unset optional reads as 0, which matches the column's meaning of one pass.
    QCOMPARE(parsed.options.every.value_or(std::chrono::seconds(0)).count(), every);
    QCOMPARE(parsed.options.alertWatch.value_or(std::chrono::seconds(0)).count(), watch);
}

// The .moc include below supplies the meta-object code for a Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TestGatewayOptions)
#include "test_gateway_options.moc"
