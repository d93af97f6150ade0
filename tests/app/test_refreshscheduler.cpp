#include "BusyPointer.h"
#include "CityRow.h"
#include "ForecastPanel.h"
#include "MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

// The window updates by itself through the refresh timer. The fixture's timer runs out only
// when a test lets it, and its clock moves on by the same time.
namespace {
using Kind = ViewButton::Kind;
using namespace std::chrono_literals;

QByteArray report(const QByteArray& code, int temperature, const QByteArray& rest = {}) {
    return TestGopherServer::reportFor(code, temperature, rest);
}

const QStringList kTwoCities{QStringLiteral("Lakeview, Vermont [LKV]"),
                             QStringLiteral("Springfield, Illinois [SPI]")};

QString status(MainWindowFixture& f) {
    return f.window->findChild<QLabel*>(QStringLiteral("Status"))->text();
}

QString stamp(MainWindowFixture& f) {
    return f.window->findChild<QLabel*>(QStringLiteral("lblStamp"))->text();
}

QString temperature(MainWindowFixture& f, int slot) {
    return f.window->row(slot)->lblTemp->text();
}

} // namespace

class TestRefreshScheduler : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void interval_data();
    void interval();
    void failedRowsKeepTheirReadings_data();
    void failedRowsKeepTheirReadings();
    void waitsForTheUser_data();
    void waitsForTheUser();
    void retriesRowsWithoutAReport();
    void startsBeforeTheReportsAreThere();
    void cancelHolds_data();
    void cancelHolds();
    void wallClockSet_data();
    void wallClockSet();
    void ageOfReadings_data();
    void ageOfReadings();
    void updatesOnWake_data();
    void updatesOnWake();
    void watchBringsStatements();
    void watchKeepsItsMinute_data();
    void watchKeepsItsMinute();
    void watchCadence_data();
    void watchCadence();
    void oldReadingsAreToldAsOld_data();
    void oldReadingsAreToldAsOld();
};

void TestRefreshScheduler::interval_data() {
    QTest::addColumn<QString>("setting"); // "absent" for none
    QTest::addColumn<int>("minutes");     // 0: no update by itself
    QTest::newRow("absent") << "absent" << 10;
    QTest::newRow("never") << "0" << 0;
    QTest::newRow("an hour") << "60" << 60;
    QTest::newRow("too short") << "3" << 5;
    QTest::newRow("negative") << "-20" << 5;
    QTest::newRow("longer than a day") << "5000" << 1440;
    QTest::newRow("not a number") << "soon" << 10;
}

void TestRefreshScheduler::interval() {
    QFETCH(QString, setting);
    QFETCH(int, minutes);
    MainWindowFixture f;
    if (setting != QLatin1String("absent"))
        f.settings.WriteSetting(QStringLiteral("RefreshMinutes"), setting);
    f.server.replyFor = [](const QByteArray& code) { return report(code, 40); };
    f.window->RefreshCities();
    if (minutes == 0) {
        QVERIFY(!f.refreshTimer.delay);
        return;
    }
    QCOMPARE(f.refreshTimer.delay,
             std::optional<std::chrono::milliseconds>(std::chrono::minutes(minutes)));
    QVERIFY(f.letRefreshComeDue());
    QCOMPARE(f.server.requests.size(), 2);
    QCOMPARE(f.refreshTimer.delay,
             std::optional<std::chrono::milliseconds>(std::chrono::minutes(minutes)));
}

// An update that fails for a row tells nobody in a box: the row keeps what it showed and the
// status line says since when; the rows that did get a newer report show it, and so does the
// tray.
void TestRefreshScheduler::failedRowsKeepTheirReadings_data() {
    QTest::addColumn<QString>("springfield"); // what the server does for it in the update
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("temperatures");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("tip");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("server down") << "server down" << us << QStringList{"40", "50"}
                                 << "Server not reached at 9:40 AM; readings from 9:30 AM"
                                 << "modify Light snow, 40";
    QTest::newRow("empty reply") << "empty reply" << us << QStringList{"41", "50"}
                                 << "No new report for SPI at 9:40 AM; readings from 9:30 AM"
                                 << "modify Light snow, 41";
    QTest::newRow("no report") << "no report" << us << QStringList{"41", "50"}
                               << "No new report for SPI at 9:40 AM; readings from 9:30 AM"
                               << "modify Light snow, 41";
    QTest::newRow("both empty") << "both empty" << us << QStringList{"40", "50"}
                                << "2 cities not updated at 9:40 AM; readings from 9:30 AM"
                                << "modify Light snow, 40";
    // The C locale's short time has seconds; the status line has no room for them.
    QTest::newRow("C locale") << "server down" << QLocale::c() << QStringList{"40", "50"}
                              << "Server not reached at 09:40; readings from 09:30"
                              << "modify Light snow, 40";
}

void TestRefreshScheduler::failedRowsKeepTheirReadings() {
    QFETCH(QString, springfield);
    QFETCH(QLocale, locale);
    QFETCH(QStringList, temperatures);
    QFETCH(QString, status);
    QFETCH(QString, tip);
    MainWindowFixture f(kTwoCities);
    const QByteArray statement = "Special weather statement\r\n";
    f.server.replyFor = [&](const QByteArray& code) {
        return report(code, code == "LKV" ? 40 : 50, statement);
    };
    f.window->RefreshCities();
    QCOMPARE(f.beep.count, 2);

    QList<bool> busy;
    f.server.replyFor = [&](const QByteArray& code) {
        busy << BusyPointer::isOn();
        if (code == "LKV" && springfield != QLatin1String("both empty"))
            return report(code, 41, statement);
        return springfield == QLatin1String("no report")
                   ? QByteArray("Error: File or directory not found! (null)\r\n")
                   : QByteArray();
    };
    const bool serverDown = springfield == QLatin1String("server down");
    if (serverDown)
        f.server.stopListening();
    QLocale::setDefault(locale);
    const bool ran = f.letRefreshComeDue();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(ran);

    QCOMPARE(f.boxes.texts, QStringList{});
    QCOMPARE(busy, QList<bool>(serverDown ? 0 : 2, false)); // no hourglass for an update
    QCOMPARE((QStringList{temperature(f, 0), temperature(f, 1)}), temperatures);
    for (int slot = 0; slot < 2; ++slot) {
        QVERIFY(!f.window->cities()[slot].report.empty());
        QVERIFY(f.window->cities()[slot].read);
        QVERIFY(f.window->row(slot)->viewButton(Kind::Statement)->isEnabled());
    }
    QCOMPARE(f.beep.count, 2); // the statements were shown already
    QCOMPARE(::status(f), status);
    QCOMPARE(f.tray.calls.last(), tip);
    QCOMPARE(f.refreshTimer.delay, std::optional<std::chrono::milliseconds>(10min));
}

// An update that comes due while the user is busy waits, and runs once the user is done.
void TestRefreshScheduler::waitsForTheUser_data() {
    QTest::addColumn<QString>("busyWith");
    QTest::newRow("forecast panel") << "forecast panel";
    QTest::newRow("text viewer") << "text viewer";
    QTest::newRow("About box") << "About box";
    QTest::newRow("message box") << "message box";
    QTest::newRow("fetch") << "fetch";
    QTest::newRow("city picker") << "city picker";
}

void TestRefreshScheduler::waitsForTheUser() {
    QFETCH(QString, busyWith);
    MainWindowFixture f(kTwoCities);
    f.server.replyFor = [](const QByteArray& code) { return report(code, 40); };
    f.window->RefreshCities();
    QCOMPARE(f.server.requests.size(), 2);

    // Lets the update come due at once and notes whether it started anything.
    qsizetype requestsWhenDue = -1;
    bool ranWhenDue = true;
    const auto comeDue = [&] {
        requestsWhenDue = f.server.requests.size();
        QVERIFY(f.letRefreshComeDue());
        // An update that ran would have made its requests before returning.
        ranWhenDue = f.server.requests.size() != requestsWhenDue;
    };
    // The user's own requests, made while the update waited.
    qsizetype userRequests = 0;
    const auto closeModalSoon = [&] {
        QTimer::singleShot(0, [&] {
            comeDue();
            QApplication::activeModalWidget()->close();
        });
    };

    if (busyWith == QLatin1String("forecast panel")) {
        f.window->selectViewButton(ViewButton{1, Kind::Forecast}.index());
        QCoreApplication::processEvents(); // the click is over; the panel stays
        comeDue();
        f.window->panel()->cmdBack->click();
    } else if (busyWith == QLatin1String("text viewer")) {
        f.window->selectViewButton(ViewButton{0, Kind::FullText}.index());
        QCoreApplication::processEvents(); // the click is over; the viewer stays
        comeDue();
        f.window->textViewer()->close();
    } else if (busyWith == QLatin1String("About box")) {
        closeModalSoon();
        f.window->fileMenu()->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    } else if (busyWith == QLatin1String("city picker")) {
        // Closing the picker runs Update All, after which no update is due any more.
        closeModalSoon();
        f.window->findChild<QPushButton*>(QStringLiteral("cmdOptions"))->click();
        userRequests = 2;
    } else {
        // The user fetches a row again; its message box, or its wait, is open when the update
        // comes due.
        f.window->cities()[0].report.clear();
        f.window->cities()[0].read.reset();
        f.window->row(0)->clear(Kind::Current);
        if (busyWith == QLatin1String("message box")) {
            f.server.mode = TestGopherServer::Mode::CloseAtOnce;
            f.boxes.onInform = [&](const QString&) {
                f.boxes.onInform = nullptr;
                f.server.mode = TestGopherServer::Mode::Reply;
                comeDue();
            };
        } else {
            f.server.pieces = 3;
            f.server.pieceDelayMs = 30;
            QTimer::singleShot(10, comeDue);
        }
        f.window->selectViewButton(ViewButton{0, Kind::Current}.index());
        userRequests = 1;
    }
    QVERIFY(requestsWhenDue >= 0);
    QVERIFY(!ranWhenDue);
    const qsizetype expected =
        2 + userRequests + (busyWith == QLatin1String("city picker") ? 0 : 2);
    QTRY_COMPARE(f.server.requests.size(), expected);
    QTRY_VERIFY(f.refreshTimer.delay.has_value());
    QCOMPARE(f.server.requests.size(), expected);
}

// A row without a report is tried again every 3 s in the first two minutes, then after 30 s,
// 60 s, 120 s, ... up to the refresh interval; the tries ask for that row only.
void TestRefreshScheduler::retriesRowsWithoutAReport() {
    MainWindowFixture f(kTwoCities);
    bool springfieldServed = false;
    f.server.replyFor = [&](const QByteArray& code) {
        return code == "LKV" || springfieldServed ? report(code, 40) : QByteArray();
    };
    f.window->RefreshCities();
    QCOMPARE(f.boxes.texts.size(), 1); // the user's own cycle says so
    QCOMPARE(temperature(f, 1), QStringLiteral("N/A"));

    QList<qint64> waits;
    QList<QByteArray> asked;
    for (int i = 0; i < 46; ++i) {
        waits << std::chrono::duration_cast<std::chrono::seconds>(*f.refreshTimer.delay).count();
        const qsizetype before = f.server.requests.size();
        QVERIFY(f.letRefreshComeDue());
        QByteArray codes;
        for (const QByteArray& request : f.server.requests.mid(before))
            codes += TestGopherServer::codeOf(request);
        asked << codes;
    }
    // Forty quick tries, four slower ones, the whole update at ten minutes, and then one try
    // an interval later.
    QList<qint64> expectedWaits(40, 3);
    expectedWaits << 30 << 60 << 120 << 240 << 30 << 600;
    QCOMPARE(waits, expectedWaits);
    QList<QByteArray> expectedAsked(44, "SPI");
    expectedAsked << "LKVSPI"
                  << "LKVSPI";
    QCOMPARE(asked, expectedAsked);
    QCOMPARE(f.boxes.texts.size(), 1);
    QCOMPARE(status(f), QStringLiteral("No new report for SPI at 9:50 AM; next try at 10:00 AM"));

    springfieldServed = true;
    QVERIFY(f.letRefreshComeDue());
    QCOMPARE(temperature(f, 1), QStringLiteral("40"));
    QCOMPARE(f.refreshTimer.delay, std::optional<std::chrono::milliseconds>(10min));
}

// Started at once after installing, the app may ask before the gateway has written a
// report: the server's error text is no box to click away, the rows fill in by themselves.
void TestRefreshScheduler::startsBeforeTheReportsAreThere() {
    MainWindowFixture f(kTwoCities);
    bool written = false;
    f.server.replyFor = [&](const QByteArray& code) {
        return written ? report(code, 40)
                       : QByteArray("Error: File or directory not found! (null)\r\n");
    };
    f.window->RefreshCitiesAtStart();
    QCOMPARE(f.boxes.texts, QStringList());
    QCOMPARE(temperature(f, 0), QStringLiteral("N/A"));
    QCOMPARE(status(f), QStringLiteral("2 cities not updated at 9:30 AM; next try in 3 s"));
    QCOMPARE(f.refreshTimer.delay, std::optional<std::chrono::milliseconds>(3s));

    written = true;
    QVERIFY(f.letRefreshComeDue());
    QCOMPARE(temperature(f, 0), QStringLiteral("40"));
    QCOMPARE(temperature(f, 1), QStringLiteral("40"));
    QCOMPARE(f.boxes.texts, QStringList());

    // Every other failure at start is told as in Update All.
    written = false;
    f.server.replyFor = [](const QByteArray&) { return QByteArray(); };
    f.window->RefreshCitiesAtStart();
    QCOMPARE(f.boxes.texts.size(), 2);
}

void TestRefreshScheduler::cancelHolds_data() {
    QTest::addColumn<bool>("byItself");
    QTest::newRow("in the user's Update All") << false;
    QTest::newRow("in a try by itself") << true;
}

// A Cancel holds: the row whose fetch the user cancelled is neither tried again by itself nor
// checked by the watch until the next update of every row, which fills it.
void TestRefreshScheduler::cancelHolds() {
    QFETCH(bool, byItself);
    MainWindowFixture f;
    f.settings.WriteSetting(QStringLiteral("WatchSeconds"), QStringLiteral("60"));
    const QDateTime started = f.clock.now();
    auto cancelInTheWait = [&f] {
        f.server.mode = TestGopherServer::Mode::Silent;
        QTimer::singleShot(100, f.window.get(), [&f] { f.window->fetch().Cancel(); });
    };
    if (byItself) {
        f.server.replyFor = [](const QByteArray&) {
            return QByteArray("Error: File or directory not found! (null)\r\n");
        };
        f.window->RefreshCitiesAtStart();
        QCOMPARE(f.refreshTimer.delay, std::optional<std::chrono::milliseconds>(3s));
        cancelInTheWait();
        QVERIFY(f.letRefreshComeDue());
    } else {
        cancelInTheWait();
        f.window->RefreshCities();
    }
    QCOMPARE(f.boxes.texts, QStringList());
    QCOMPARE(temperature(f, 0), QStringLiteral("N/A"));
    const qsizetype asked = f.server.requests.size();
    f.server.mode = TestGopherServer::Mode::Reply;
    f.server.replyFor = [](const QByteArray& code) { return report(code, 40); };

    int checks = 0;
    while (f.clock.now().addMSecs(f.refreshTimer.delay->count()) < started.addSecs(600)) {
        QVERIFY(f.letRefreshComeDue());
        ++checks;
    }
    QCOMPARE(checks, 9); // the watch's, every minute
    QCOMPARE(f.server.requests.size(), asked);
    QVERIFY(f.letRefreshComeDue());
    QCOMPARE(f.clock.now(), started.addSecs(600));
    QCOMPARE(temperature(f, 0), QStringLiteral("40"));
}

// The updates are planned on the monotonic clock: a wall clock set back or forward neither
// stops nor delays them, and only the times shown follow it.
void TestRefreshScheduler::wallClockSet_data() {
    QTest::addColumn<int>("shift"); // seconds
    QTest::addColumn<QString>("status");
    QTest::newRow("back an hour") << -3600
                                  << "Server not reached at 8:50 AM; readings from 8:40 AM";
    QTest::newRow("back a day") << -86400 << "Server not reached at 9:50 AM; readings from 9:40 AM";
    QTest::newRow("forward an hour")
        << 3600 << "Server not reached at 10:50 AM; readings from 10:40 AM";
}

void TestRefreshScheduler::wallClockSet() {
    QFETCH(int, shift);
    QFETCH(QString, status);
    MainWindowFixture f(kTwoCities);
    f.server.replyFor = [](const QByteArray& code) { return report(code, 40); };
    f.window->RefreshCities();
    f.clock.time = f.clock.time.addSecs(shift);
    QVERIFY(f.letRefreshComeDue());
    QCOMPARE(f.server.requests.size(), 4);
    QCOMPARE(f.refreshTimer.delay, std::optional<std::chrono::milliseconds>(10min));

    f.server.stopListening();
    QVERIFY(f.letRefreshComeDue());
    QCOMPARE(::status(f), status);
    QCOMPARE(f.refreshTimer.delay, std::optional<std::chrono::milliseconds>(10min));
}

// How old a reading is does not follow the wall clock: set forward by hours it does not make
// a reading just taken old, set back it does not make one taken hours ago fresh. A sleep
// does count. The reading's time is shown on the wall clock as it reads now.
void TestRefreshScheduler::ageOfReadings_data() {
    QTest::addColumn<int>("shift");   // the wall clock set by, in minutes
    QTest::addColumn<int>("asleep");  // then the system asleep for, in minutes
    QTest::addColumn<int>("waiting"); // then time passing before the next update, in minutes
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("tip");
    QTest::newRow("forward 5 h") << 300 << 0 << 0
                                 << "Server not reached at 2:40 PM; readings from 2:30 PM"
                                 << "modify Light snow, 40";
    QTest::newRow("back 3 h, then 2 h 40 min")
        << -180 << 0 << 150 << "Server not reached; readings from 6:30 AM, 2 h old"
        << "modify Light snow, 40; readings from 6:30 AM, 2 h old";
    QTest::newRow("asleep 8 h") << 0 << 480 << 0
                                << "Server not reached; readings from 9:30 AM, 8 h old"
                                << "modify Light snow, 40; readings from 9:30 AM, 8 h old";
}

void TestRefreshScheduler::ageOfReadings() {
    QFETCH(int, shift);
    QFETCH(int, asleep);
    QFETCH(int, waiting);
    QFETCH(QString, status);
    QFETCH(QString, tip);
    MainWindowFixture f(kTwoCities);
    f.server.replyFor = [](const QByteArray& code) { return report(code, 40); };
    f.window->RefreshCities();
    f.server.stopListening();
    f.clock.time = f.clock.time.addSecs(shift * 60);
    if (asleep != 0) {
        f.clock.sleep(std::chrono::minutes(asleep));
        emit f.wake.woke();
    }
    f.clock.advance(std::chrono::minutes(waiting));
    QVERIFY(f.letRefreshComeDue());
    QCOMPARE(::status(f), status);
    QCOMPARE(f.tray.calls.last(), tip);
}

// After a resume from sleep, or once the network is back, every row is updated within
// seconds, not at the end of the interval; with updates turned off nothing runs.
void TestRefreshScheduler::updatesOnWake_data() {
    QTest::addColumn<QString>("setting");
    QTest::newRow("every 10 minutes") << "10";
    QTest::newRow("never") << "0";
}

void TestRefreshScheduler::updatesOnWake() {
    QFETCH(QString, setting);
    MainWindowFixture f(kTwoCities);
    f.settings.WriteSetting(QStringLiteral("RefreshMinutes"), setting);
    f.server.replyFor = [](const QByteArray& code) { return report(code, 40); };
    f.window->RefreshCities();
    f.clock.advance(3min);
    emit f.wake.woke();
    if (setting == QLatin1String("0")) {
        QVERIFY(!f.refreshTimer.delay);
        return;
    }
    QVERIFY(f.refreshTimer.delay);
    QVERIFY(*f.refreshTimer.delay <= 15s);
    f.server.replyFor = [](const QByteArray& code) { return report(code, 12); };
    QVERIFY(f.letRefreshComeDue());
    QCOMPARE(f.server.requests.size(), 4);
    QCOMPARE(temperature(f, 1), QStringLiteral("12"));
    QCOMPARE(f.refreshTimer.delay, std::optional<std::chrono::milliseconds>(10min));
}

// While the server is down, the status line and the tray tooltip say how old the readings
// are once they are older than twice the interval, or two hours, whichever is longer.
void TestRefreshScheduler::oldReadingsAreToldAsOld_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("updatesNotOld"); // failed updates before the readings are old
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("tip");
    QTest::newRow("10 minutes: two hours")
        << "10" << 12 << "Server not reached; readings from 9:30 AM, 2 h old"
        << "modify Light snow, 40; readings from 9:30 AM, 2 h old";
    QTest::newRow("90 minutes: three hours")
        << "90" << 2 << "Server not reached; readings from 9:30 AM, 4 h old"
        << "modify Light snow, 40; readings from 9:30 AM, 4 h old";
}

void TestRefreshScheduler::oldReadingsAreToldAsOld() {
    QFETCH(QString, setting);
    QFETCH(int, updatesNotOld);
    QFETCH(QString, status);
    QFETCH(QString, tip);
    MainWindowFixture f(kTwoCities);
    f.settings.WriteSetting(QStringLiteral("RefreshMinutes"), setting);
    f.server.replyFor = [](const QByteArray& code) { return report(code, 40); };
    f.window->RefreshCities();
    f.server.stopListening();
    for (int i = 0; i < updatesNotOld; ++i) {
        QVERIFY(f.letRefreshComeDue());
        QVERIFY(::status(f).endsWith(QStringLiteral("; readings from 9:30 AM")));
        QCOMPARE(f.tray.calls.last(), QStringLiteral("modify Light snow, 40"));
    }
    QVERIFY(f.letRefreshComeDue());
    QCOMPARE(::status(f), status);
    QCOMPARE(f.tray.calls.last(), tip);
    // The row keeps drawing the report's own date and time.
    QCOMPARE(temperature(f, 0), QStringLiteral("40"));

    // A reading that comes in is fresh again.
    f.server.listenAgain();
    QVERIFY(f.letRefreshComeDue());
    QCOMPARE(f.tray.calls.last(), QStringLiteral("modify Light snow, 40"));
}

// With the default settings the watch checks every row once a minute, on the one timer: a
// statement that appears reaches its row with one beep and no box, one that goes away leaves
// it, and a row whose report came back the same keeps its reading, its time and the stamp.
void TestRefreshScheduler::watchBringsStatements() {
    MainWindowFixture f(kTwoCities);
    f.settings.WriteSetting(QStringLiteral("WatchSeconds"), QStringLiteral("default"));
    QByteArray lakeview = report("LKV", 40);
    f.server.replyFor = [&lakeview](const QByteArray& code) {
        return code == "LKV" ? lakeview : report(code, 50);
    };
    f.window->RefreshCities();
    QCOMPARE(f.refreshTimer.delay, std::optional<std::chrono::milliseconds>(60s));
    const QDateTime springfieldRead = f.window->cities()[1].readAt;
    const QString shownStamp = stamp(f);
    const QString shownStatus = status(f);
    QVERIFY(!f.window->row(0)->statementMarked());

    f.clock.advance(2min); // the stamp shows minutes: a moved stamp would show; the update of
    // every row, 10 minutes after the last, stays ahead
    lakeview = report("LKV", 40, "Special weather statement\r\nTornado Warning\r\n");
    QVERIFY(f.letRefreshComeDue());
    QCOMPARE(f.server.requests.size(), 4);
    QVERIFY(f.window->row(0)->statementMarked());
    QVERIFY(f.window->row(0)->findChildren<QRadioButton*>().at(3)->isEnabled());
    QCOMPARE(f.beep.count, 1);
    QVERIFY(f.boxes.texts.isEmpty());
    QCOMPARE(f.window->cities()[1].readAt, springfieldRead);
    QCOMPARE(status(f), shownStatus);
    QVERIFY(stamp(f) != shownStamp); // the changed report brings its stamp
    QCOMPARE(f.refreshTimer.delay, std::optional<std::chrono::milliseconds>(60s));

    // The same statement again: nothing moves, no second beep.
    const QString stampWithStatement = stamp(f);
    const QDateTime lakeviewRead = f.window->cities()[0].readAt;
    f.clock.advance(2min);
    QVERIFY(f.letRefreshComeDue());
    QCOMPARE(f.beep.count, 1);
    QCOMPARE(f.window->cities()[0].readAt, lakeviewRead);
    QCOMPARE(stamp(f), stampWithStatement);

    lakeview = report("LKV", 40);
    QVERIFY(f.letRefreshComeDue());
    QVERIFY(!f.window->row(0)->statementMarked());
    QCOMPARE(f.beep.count, 1);
}

void TestRefreshScheduler::watchCadence_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("seconds"); // 0: no watch, the timer waits for the update
    QTest::newRow("not a number") << "soon" << 60;
    QTest::newRow("off") << "0" << 0;
    QTest::newRow("too short") << "5" << 30;
    QTest::newRow("two minutes") << "120" << 120;
    QTest::newRow("longer than the interval") << "3600" << 0;
}

void TestRefreshScheduler::watchCadence() {
    QFETCH(QString, setting);
    QFETCH(int, seconds);
    MainWindowFixture f;
    f.settings.WriteSetting(QStringLiteral("WatchSeconds"), setting);
    f.window->RefreshCities();
    const std::chrono::milliseconds wait =
        seconds == 0 ? std::chrono::milliseconds(10min) : std::chrono::milliseconds(seconds * 1s);
    QCOMPARE(f.refreshTimer.delay, std::optional<std::chrono::milliseconds>(wait));
    QVERIFY(f.letRefreshComeDue());
    QCOMPARE(f.refreshTimer.delay, std::optional<std::chrono::milliseconds>(wait));
}

// The checks begin a minute apart however long each takes, so a statement waits at most a
// minute for the next; one that outlasts the minute (a slow server) is followed by a pause.
void TestRefreshScheduler::watchKeepsItsMinute_data() {
    QTest::addColumn<int>("fetchSeconds"); // how long each of the two fetches takes
    QTest::addColumn<int>("nextSeconds");  // from the end of a check to the next
    QTest::newRow("quick") << 0 << 60;
    QTest::newRow("50 s in all") << 25 << 10;
    QTest::newRow("longer than a minute") << 50 << 10;
}

void TestRefreshScheduler::watchKeepsItsMinute() {
    QFETCH(int, fetchSeconds);
    QFETCH(int, nextSeconds);
    MainWindowFixture f(kTwoCities);
    f.settings.WriteSetting(QStringLiteral("WatchSeconds"), QStringLiteral("60"));
    f.window->RefreshCities();
    f.server.replyFor = [&f, fetchSeconds](const QByteArray& code) {
        f.clock.advance(std::chrono::seconds(fetchSeconds));
        return report(code, 40);
    };
    QVERIFY(f.letRefreshComeDue());
    QCOMPARE(f.server.requests.size(), 4);
    QCOMPARE(f.refreshTimer.delay,
             std::optional<std::chrono::milliseconds>(std::chrono::seconds(nextSeconds)));
}

QTEST_MAIN(TestRefreshScheduler)
#include "test_refreshscheduler.moc"
