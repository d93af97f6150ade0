#include "BusyPointer.h"
#include "CityRow.h"
#include "MainWindowFixture.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>

// Stored values the picker never writes, read by the real main window: no crash; a count
// that is not a usable number sends the user to the picker, and every row that is shown
// asks the server for the code its entry gives.
namespace {
// A report whose header has no room for a city name, so each row keeps the name its entry
// gives; the observation line names the code the request asked for.
QByteArray reportNamingNoCity(const QByteArray& code) {
    return "Weather at 9 AM on 14 DEC 26 for, XX.\r\n=====\r\n40 " + code + "\r\n";
}

// A report whose header states `at`: "3 AM CST on 14 DEC 26".
QByteArray reportObservedAt(const QByteArray& at, const QByteArray& code) {
    return "Weather Conditions at " + at + " for City " + code + ", XX.\r\n" + QByteArray(40, '=') +
           "\r\n40 65% NW at 12 30.02 Light snow\r\n";
}

QString status(MainWindowFixture& f) {
    return f.window->findChild<QLabel*>(QStringLiteral("Status"))->text();
}
} // namespace

class TestChosenCities : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void storedValues_data();
    void storedValues();
    void oldObservation_data();
    void oldObservation();
    void failureCountsFromObservation();
};

void TestChosenCities::storedValues_data() {
    QTest::addColumn<QString>("count");       // null: as many as there are entries
    QTest::addColumn<QStringList>("entries"); // City0, City1, ...
    QTest::addColumn<QStringList>("names");   // the shown rows; none: the picker opens
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QByteArrayList>("requests");

    const QString lakeview = QStringLiteral("Lakeview, Vermont [LKV]");
    const QStringList seven{"A, S [AAA]", "B, S [BBB]", "C, S [CCC]", "D, S [DDD]",
                            "E, S [EEE]", "F, S [FFF]", "G, S [GGG]"};
    const QStringList six{"A", "B", "C", "D", "E", "F"};
    const QStringList sixCodes{"AAA", "BBB", "CCC", "DDD", "EEE", "FFF"};
    QByteArrayList sixRequests;
    for (const QString& code : sixCodes)
        sixRequests << "0/um-weather/" + code.toLatin1() + ".DAT\n";

    for (const char* count :
         {"abc", "-1", "+1", "1.5", " 1", "1 ", "0x2", "\xef\xbc\x91", "99999999999999999999", ""})
        QTest::addRow("count \"%s\"", count) << QString::fromUtf8(count) << QStringList{lakeview}
                                             << QStringList{} << QStringList{} << QByteArrayList{};

    QTest::newRow("count 7") << "7" << seven << six << sixCodes << sixRequests;
    QTest::newRow("count 1000") << "1000" << seven << six << sixCodes << sixRequests;
    QTest::newRow("leading zeros") << "002" << seven << QStringList{"A", "B"}
                                   << QStringList{"AAA", "BBB"} << sixRequests.mid(0, 2);
    QTest::newRow("stale entries past the count")
        << "1" << seven << QStringList{"A"} << QStringList{"AAA"} << sixRequests.mid(0, 1);
    QTest::newRow("count past the entries")
        << "3" << QStringList{lakeview} << QStringList{"Lakeview", "", ""}
        << QStringList{"LKV", "", ""}
        << QByteArrayList{"0/um-weather/LKV.DAT\n", "0/um-weather/.DAT\n", "0/um-weather/.DAT\n"};

    const auto entry = [](const char* tag, const QString& stored, const QString& name,
                          const QString& code, const QByteArray& request) {
        QTest::newRow(tag) << QString() << QStringList{stored} << QStringList{name}
                           << QStringList{code}
                           << QByteArrayList{"0/um-weather/" + request + ".DAT\n"};
    };
    entry("empty entry", "", "", "", "");
    entry("no comma", "Lakeview [LKV]", "Lakeview [LKV]", "LKV", "LKV");
    entry("no bracket", "Lakeview, Vermont", "Lakeview", "Lak", "Lak");
    entry("bracket before the comma", "Lake[view], Vermont [LKV]", "Lake[view]", "vie", "vie");
    entry("short code", "Lakeview, Vermont [LK]", "Lakeview", "LK]", "LK]");
    const QString longName(100000, QLatin1Char('W'));
    entry("very long", longName + ", Vermont [LKV]", longName, "LKV", "LKV");
    entry("Latin-1 code", "Zürich, Zürich [ZÜR]", "Zürich", "ZÜR", "Z\xdcR");
    entry("accent as the third character", "Abc, Def [ABÜX]", "Abc", "ABÜ", "AB\xdc");
    // Characters the request cannot carry go out as "?".
    entry("non-Latin-1 text", "Łódź, Łódzkie [ŁÓD]", "Łódź", "ŁÓD",
          "?\xd3"
          "D");
}

void TestChosenCities::storedValues() {
    QFETCH(QString, count);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, names);
    QFETCH(QStringList, codes);
    QFETCH(QByteArrayList, requests);

    MainWindowFixture f(entries);
    f.server.replyFor = reportNamingNoCity;
    if (!count.isNull())
        f.settings.WriteSetting(QStringLiteral("NumSelectedCities"), count);

    // Whoever meets the picker closes it; with no usable count stored that ends the app.
    int pickers = 0;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, [&] {
        if (auto* picker = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++pickers;
            picker->close();
        }
    });
    answer.start();
    f.window->RefreshCities();
    answer.stop();

    QCOMPARE(f.server.requests, requests);
    QVERIFY(!BusyPointer::isOn());
    if (names.isEmpty()) {
        QCOMPARE(pickers, 1);
        QCOMPARE(f.ended, 1);
        QCOMPARE(f.tray.calls.size(), 0);
        return;
    }
    QCOMPARE(pickers, 0);
    QCOMPARE(f.ended, 0);
    QCOMPARE(f.window->cities().count(), names.size());
    for (int i = 0; i < frmCirrovane::kSlots; ++i) {
        QCOMPARE(!f.window->row(i)->isHidden(), i < names.size());
        if (i >= names.size())
            continue;
        QCOMPARE(f.window->row(i)->lblState->text(), names[i]);
        QCOMPARE(f.window->cities()[i].code, codes[i]);
        // Each row keeps the reply that names its own code.
        QCOMPARE(QByteArray::fromStdString(f.window->cities()[i].report),
                 reportNamingNoCity(TestGopherServer::codeOf(requests[i])));
    }
    QVERIFY(f.boxes.texts.isEmpty());
    QCOMPARE(f.tray.calls.size(), 1);
}

// A reading is as old as the observation its report states, in the station's zone, however
// fresh the fetch: past two hours the status line and the tray tooltip say so. A stated time
// that cannot be read, or lies after the report came in, counts from its coming in.
void TestChosenCities::oldObservation_data() {
    QTest::addColumn<QByteArrayList>("stated"); // each city's header time and date
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("tip");
    const QString fresh = QStringLiteral("Click a \"Button\" to get a forecast");
    // The clock reads 9:30 AM UTC, 3:30 AM in Chicago.
    QTest::newRow("half an hour") << QByteArrayList{"3 AM CST on 14 DEC 26"} << fresh
                                  << "add Light snow, 40";
    QTest::newRow("two and a half hours") << QByteArrayList{"1 AM CST on 14 DEC 26"}
                                          << "Old report for LKV; readings from 7:00 AM, 2 h old"
                                          << "add Light snow, 40; readings from 7:00 AM, 2 h old";
    QTest::newRow("in the zone ahead") << QByteArrayList{"2 AM EST on 14 DEC 26"}
                                       << "Old report for LKV; readings from 7:00 AM, 2 h old"
                                       << "add Light snow, 40; readings from 7:00 AM, 2 h old";
    QTest::newRow("second city, the day before")
        << QByteArrayList{"3 AM CST on 14 DEC 26", "3 AM CST on 13 DEC 26"}
        << "Old report for SPI; readings from 12/13/26, 24 h old"
        << "add Light snow, 40";
    QTest::newRow("both, days old")
        << QByteArrayList{"1 AM CST on 11 DEC 26", "3 AM CST on 13 DEC 26"}
        << "2 old reports; readings from 12/11/26, 3 days old"
        << "add Light snow, 40; readings from 12/11/26 7:00 AM, 3 days old";
    QTest::newRow("after now") << QByteArrayList{"11 AM CST on 14 DEC 26"} << fresh
                               << "add Light snow, 40";
    QTest::newRow("a zone reports do not use")
        << QByteArrayList{"1 AM XST on 14 DEC 26"} << fresh << "add Light snow, 40";
    QTest::newRow("no date") << QByteArrayList{"1 AM CST on"} << fresh << "add Light snow, 40";
}

void TestChosenCities::oldObservation() {
    QFETCH(QByteArrayList, stated);
    QFETCH(QString, status);
    QFETCH(QString, tip);
    QStringList entries{QStringLiteral("Lakeview, Vermont [LKV]")};
    if (stated.size() > 1)
        entries << QStringLiteral("Springfield, Illinois [SPI]");
    MainWindowFixture f(entries);
    f.server.replyFor = [stated](const QByteArray& code) {
        return reportObservedAt(code == "LKV" ? stated.first() : stated.last(), code);
    };
    f.window->RefreshCities();
    QCOMPARE(::status(f), status);
    QCOMPARE(f.tray.calls, QStringList{tip});
}

// An update that fails tells the readings the rows keep from the time their report states.
void TestChosenCities::failureCountsFromObservation() {
    MainWindowFixture f;
    f.server.replyFor = [](const QByteArray& code) {
        return reportObservedAt("3 AM CST on 14 DEC 26", code);
    };
    f.window->RefreshCities();
    f.server.stopListening();
    QVERIFY(f.letRefreshComeDue());
    QCOMPARE(::status(f), QStringLiteral("Server not reached at 9:40 AM; readings from 9:00 AM"));
}

QTEST_MAIN(TestChosenCities)
#include "test_chosencities.moc"
