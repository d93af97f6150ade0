#include "ApiModel.h"
#include "CityRow.h"
#include "MainWindowFixture.h"
#include "ReportLayout.h"
#include "StatementNotice.h"
#include "Statements.h"
#include "TestFiles.h"

#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QTest>

// Each alert that a city's report holds is told on the desktop once: what the message says,
// when it is sent, replaced or taken away, where it goes without a notification service, and
// what its action opens. The storm is played on the service's real replies (tests/data/
// gateway/real), laid out by the gateway's own statement writer.
namespace {
using namespace std::chrono_literals;
using cirrovane::gateway::Alert;

constexpr std::string_view kTornado =
    "ALERT: Tornado Warning (extreme, immediate) until 1015 AM CST MON DEC 14 2026\r\n"
    "Tornado Warning issued December 14 at 9:31AM CST until December 14 at 10:15AM CST by NWS "
    "Lincoln IL\r\n"
    "\r\n"
    "At 931 AM CST, a confirmed tornado was located near Lakeview.\r\n"
    "\r\n"
    "HAZARD...Damaging tornado.\r\n";

// A report for `code` whose forecast holds `statement`, if any.
QByteArray reportFor(const QByteArray& code, std::string_view statement = {}) {
    cirrovane::ReportFields r;
    r.CityName = "Lakeview";
    r.StateAbbreviation = "VT";
    r.TimeText = "9 AM CST";
    r.DateText = "14 DEC 26";
    r.Temperature = "28";
    r.Humidity = "65%";
    r.WindDirection = "NW";
    r.WindSpeed = "12";
    r.Pressure = "30.02";
    r.Conditions = "Snow " + code.toStdString();
    r.IssueTime = "930 AM CST MON DEC 14 2026";
    r.Periods = {{"TODAY", "SNOW."}};
    if (!statement.empty()) {
        r.StatementKind = cirrovane::StatementKind::Special;
        r.Statement = std::string(statement) + "\r\n";
    }
    return QByteArray::fromStdString(cirrovane::LayOutReport(r));
}

const QStringList kTwoCities{QStringLiteral("Lakeview, Vermont [LKV]"),
                             QStringLiteral("Springfield, Illinois [SPI]")};

// A window with the watch on, two cities and Lakeview's report in `lakeview`.
struct WatchedWindow : MainWindowFixture {
    WatchedWindow() : MainWindowFixture(kTwoCities) {
        settings.WriteSetting(QStringLiteral("WatchSeconds"), QStringLiteral("60"));
        server.replyFor = [this](const QByteArray& code) {
            return code == "LKV" ? lakeview : reportFor(code);
        };
    }
    // The watch's next check, with Lakeview's report as given.
    void check(std::string_view statement) {
        lakeview = reportFor("LKV", statement);
        QVERIFY(letRefreshComeDue());
    }
    // The application started again on the same settings, with the same desktop.
    void restart() { useServer(ServerAddress{QStringLiteral("127.0.0.1"), server.port(), {}}); }
    QByteArray lakeview = reportFor("LKV");
};

std::vector<Alert> RealAlerts(const QString& file) {
    const QByteArray json =
        cirrovane::test::ReadFile(cirrovane::test::FixturePath("gateway/real/" + file));
    return cirrovane::gateway::ReadAlerts(QJsonDocument::fromJson(json))
        .value.value_or(std::vector<Alert>{});
}

const Alert& ById(const std::vector<Alert>& alerts, const QString& idPart) {
    for (const Alert& a : alerts)
        if (a.id.contains(idPart))
            return a;
    qFatal("no alert %s", qPrintable(idPart));
}

QDateTime At(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Tornado Watch 641 (NWS Mobile AL, 25 November 2025) as the service sent it: the watch, its
// Update and its Cancel (as test_statements reads them); and the real Severe Thunderstorm Warning
// of the national list of 3 September 2019 (NWS Quad Cities), its onset and end moved into the
// watch's afternoon, the only fields changed: no real warning issued inside a recorded watch was
// found.
struct Storm {
    Storm() {
        const std::vector<Alert> tornado =
            RealAlerts("alerts-projectarcus-MOB-tornadowatch641-alert-update-cancel.json");
        watch = ById(tornado, "f95cf0f79f72666950dffd7631c8e3ea59badf98");
        update = ById(tornado, "cfc6c16f6a710f26ac1510695362885161a510a0");
        cancel = ById(tornado, "b65fb091e05fea08483f8f6b0c7c57f290315a18");
        // As recorded after 5:57 PM the service names a later message replacing both; the
        // list as it stood before did not.
        watch.replaced = update.replaced = false;
        extended = update;
        extended.ends = At("2025-11-25T20:00:00-06:00"); // the watch's end, two hours later
        warning = ById(RealAlerts("alerts-basic-active-national-2019-09-03.json"),
                       "NWS-IDP-PROD-3798408-3252219");
        warning.onset = At("2025-11-25T16:30:00-06:00");
        warning.expires = warning.ends = At("2025-11-25T17:15:00-06:00");
    }
    // The statement section the gateway writes for a station under `alerts` at 4:45 PM.
    static std::string statement(const std::vector<Alert>& alerts) {
        return cirrovane::gateway::SelectStatement(alerts, At("2025-11-25T16:45:00-06:00"),
                                                   QTimeZone("America/Chicago"))
            .text;
    }
    Alert watch, update, cancel, extended, warning;
};

} // namespace

class TestStatementNotice : public QObject {
    Q_OBJECT
private slots:
    void message_data();
    void message();
    void aStormOnOneCity();
    void atStartOnceAndNotAgain();
    void settingTurnsItOff_data();
    void settingTurnsItOff();
    void trayWithoutService();
    void actionOpensTheStatement();
};

void TestStatementNotice::message_data() {
    QTest::addColumn<QByteArray>("statement"); // the alert as the gateway writes it
    QTest::addColumn<QByteArray>("before");    // as told before; empty: told the first time
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("critical");
    const Storm storm;
    auto written = [](const Alert& a, const char* at = "2025-11-25T16:45:00-06:00") {
        return QByteArray::fromStdString(
            cirrovane::gateway::SelectStatement({a}, At(at), QTimeZone("America/Chicago")).text);
    };
    // Lines of the service's 78-column text are joined into the sentences they are.
    QTest::newRow("a warning: its own event, its sentences")
        << written(storm.warning) << QByteArray() << "Severe Thunderstorm Warning for Lakeview"
        << "Severe Thunderstorm Warning issued September 3 at 5:41AM CDT until September 3 at "
           "6:15AM CDT by NWS Quad Cities IA IL\n"
           "The National Weather Service in the Quad Cities has issued a\n"
           "* Severe Thunderstorm Warning for... Northeastern Jo Daviess County in northwestern "
           "Illinois... Northern Stephenson County in northwestern Illinois...\n"
           "* Until 615 AM CDT.\n"
           "* At 540 AM CDT, a severe thunderstorm was located near Apple River, or 14 miles "
           "south of Darlington, moving east at 55 mph."
        << true;
    QTest::newRow("a watch the service rates extreme")
        << written(storm.watch) << QByteArray() << "Tornado Watch for Lakeview" << QString()
        << true;
    const std::vector<Alert> fog =
        RealAlerts("alerts-projectarcus-MOB-tornadowatch641-alert-update-cancel.json");
    QTest::newRow("an advisory, with what to do")
        << written(ById(fog, "8a7adfb84cdeb7c9c1183801c7ac53357ed67f0b"),
                   "2025-11-24T08:00:00-06:00")
        << QByteArray() << "Dense Fog Advisory for Lakeview"
        << "Dense Fog Advisory issued November 24 at 7:53AM CST until November 24 at 10:00AM CST "
           "by NWS Mobile AL\n"
           "* WHAT...Visibility one quarter mile or less in dense fog.\n"
           "* WHERE...Portions of south central and southwest Alabama and southeast "
           "Mississippi.\n"
           "* WHEN...Until 10 AM CST this morning.\n"
           "* IMPACTS...Low visibility could make driving conditions hazardous.\n"
           "If driving, slow down, use your headlights, and leave plenty of distance ahead of "
           "you."
        << false;
    QTest::newRow("an update, its end as it was")
        << written(storm.update) << written(storm.watch) << "Tornado Watch for Lakeview updated"
        << QString() << true;
    QTest::newRow("an update that moves its end")
        << written(storm.extended) << written(storm.update)
        << "Tornado Watch for Lakeview extended until 8:00 PM" << QString() << true;
}

void TestStatementNotice::message() {
    QFETCH(QByteArray, statement);
    QFETCH(QByteArray, before);
    QFETCH(QString, summary);
    QFETCH(QString, body);
    QFETCH(bool, critical);
    const std::vector<cirrovane::Alert> now =
        cirrovane::ReadStatementAlerts(statement.toStdString());
    const std::vector<cirrovane::Alert> earlier =
        cirrovane::ReadStatementAlerts(before.toStdString());
    QCOMPARE(now.size(), 1u);
    const Announcement a = AlertAnnouncement(now[0], earlier.empty() ? nullptr : &earlier[0],
                                             QStringLiteral("Lakeview"));
    QCOMPARE(a.summary, summary);
    if (!body.isEmpty())
        QVERIFY2(a.body == body, qPrintable(a.body));
    QCOMPARE(a.critical, critical);
}

// A storm on Lakeview: a watch, a warning issued inside it, the watch updated, extended and
// cancelled. Each alert is one message, named by its own event, updated in place and taken
// away when it ends; nothing sounds but the first alert to reach the row.
void TestStatementNotice::aStormOnOneCity() {
    const Storm storm;
    WatchedWindow f;
    f.window->RefreshCities();
    f.check(Storm::statement({storm.watch}));
    QCOMPARE(f.announcer.calls.size(), 1);
    const QString watchKey = f.announcer.calls[0].key;
    QCOMPARE(f.announcer.calls[0].message.summary, QStringLiteral("Tornado Watch for Lakeview"));

    // The gateway writes the extreme watch first; the warning is the news.
    const std::string both = Storm::statement({storm.watch, storm.warning});
    QVERIFY(both.find("Tornado Watch") < both.find("Severe Thunderstorm Warning"));
    f.check(both);
    QCOMPARE(f.announcer.calls.size(), 2);
    QCOMPARE(f.announcer.calls[1].message.summary,
             QStringLiteral("Severe Thunderstorm Warning for Lakeview"));
    QVERIFY(f.announcer.calls[1].message.critical);
    QVERIFY(f.announcer.calls[1].message.body.contains(QStringLiteral("near Apple River")));
    QVERIFY(f.announcer.calls[1].key != watchKey);
    f.check(both); // the same again: nothing
    QCOMPARE(f.announcer.calls.size(), 2);

    f.check(Storm::statement({storm.watch, storm.update, storm.warning}));
    QCOMPARE(f.announcer.calls.size(), 3);
    QCOMPARE(f.announcer.calls[2].key, watchKey);
    QCOMPARE(f.announcer.calls[2].message.summary,
             QStringLiteral("Tornado Watch for Lakeview updated"));
    f.check(Storm::statement({storm.watch, storm.extended, storm.warning}));
    QCOMPARE(f.announcer.calls.size(), 4);
    QCOMPARE(f.announcer.calls[3].key, watchKey);
    QCOMPARE(f.announcer.calls[3].message.summary,
             QStringLiteral("Tornado Watch for Lakeview extended until 8:00 PM"));
    QCOMPARE(f.announcer.shown.size(), 2); // one message an alert, however often updated

    f.check(Storm::statement({storm.watch, storm.extended, storm.cancel, storm.warning}));
    QCOMPARE(f.announcer.calls.size(), 4);
    QCOMPARE(f.announcer.withdrawn, QStringList{watchKey});
    QCOMPARE(f.announcer.shown.size(), 1);
    f.check({}); // the warning ends too
    QCOMPARE(f.announcer.calls.size(), 4);
    QVERIFY(f.announcer.shown.isEmpty());
    QCOMPARE(f.beep.count, 1);
    QVERIFY(f.tray.calls.filter(QStringLiteral("message")).isEmpty());
}

// Alerts in force when the application starts are told once, and not again after a restart;
// one that ended while it was closed is forgotten, so it is told when it comes again.
void TestStatementNotice::atStartOnceAndNotAgain() {
    const Storm storm;
    WatchedWindow f;
    f.lakeview = reportFor("LKV", Storm::statement({storm.watch, storm.warning}));
    f.window->RefreshCities();
    QCOMPARE(f.announcer.calls.size(), 2);
    QCOMPARE(f.announcer.calls[0].message.summary, QStringLiteral("Tornado Watch for Lakeview"));
    QCOMPARE(f.announcer.calls[1].message.summary,
             QStringLiteral("Severe Thunderstorm Warning for Lakeview"));
    f.check(Storm::statement({storm.watch, storm.warning}));
    QCOMPARE(f.announcer.calls.size(), 2);

    f.restart();
    f.window->RefreshCities();
    QCOMPARE(f.announcer.calls.size(), 2);
    f.lakeview = reportFor("LKV", Storm::statement({storm.warning}));
    f.restart();
    f.window->RefreshCities();
    QCOMPARE(f.announcer.calls.size(), 2);
    QCOMPARE(f.announcer.withdrawn.size(), 1);
    f.check(Storm::statement({storm.watch, storm.warning}));
    QCOMPARE(f.announcer.calls.size(), 3);
    QCOMPARE(f.announcer.calls[2].message.summary, QStringLiteral("Tornado Watch for Lakeview"));
}

void TestStatementNotice::settingTurnsItOff_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("announced");
    QTest::newRow("absent") << QString() << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("false") << " False " << false;
    QTest::newRow("off") << "off" << false;
}

void TestStatementNotice::settingTurnsItOff() {
    QFETCH(QString, setting);
    QFETCH(bool, announced);
    WatchedWindow f;
    if (!setting.isNull())
        f.settings.WriteSetting(QStringLiteral("AnnounceStatements"), setting);
    f.window->RefreshCities();
    f.check(kTornado);
    QCOMPARE(f.announcer.calls.size(), announced ? 1 : 0);
    QVERIFY(f.window->row(0)->statementMarked()); // the row shows it either way
}

// Without a notification service the tray icon shows the message, and a click on it opens
// the statement.
void TestStatementNotice::trayWithoutService() {
    WatchedWindow f;
    f.announcer.available = false;
    f.window->RefreshCities();
    f.check(kTornado);
    const QStringList messages = f.tray.calls.filter(QStringLiteral("message"));
    QCOMPARE(messages.size(), 1);
    QVERIFY(
        messages[0].startsWith(QStringLiteral("message critical Tornado Warning for Lakeview\n")));
    QVERIFY(f.tray.onMessageClicked);
    f.tray.onMessageClicked();
    QVERIFY(f.window->textViewer());
    QVERIFY(f.window->textViewer()->isVisible());
}

// The message's default action opens the statement in the viewer, also when the statement
// button was selected before, and a statement gone by then opens nothing.
void TestStatementNotice::actionOpensTheStatement() {
    WatchedWindow f;
    f.window->RefreshCities();
    f.check(kTornado);
    f.window->hide();
    QCOMPARE(f.announcer.calls.size(), 1);
    const QString key = f.announcer.calls[0].key;
    emit f.announcer.opened(key);
    QVERIFY(f.window->isVisible());
    frmText* viewer = f.window->textViewer();
    QVERIFY(viewer && viewer->isVisible());
    const QString shown = viewer->findChild<QPlainTextEdit*>()->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("confirmed tornado")), qPrintable(shown));
    viewer->close();
    QTRY_VERIFY(!f.window->textViewer() || f.window->textViewer()->isHidden());

    emit f.announcer.opened(key); // once more: the button was selected
    QTRY_VERIFY(f.window->textViewer() && f.window->textViewer()->isVisible());
    f.window->textViewer()->close();

    emit f.announcer.opened(QStringLiteral("SPI/Tornado Warning")); // no statement there
    QTest::qWait(50);
    QVERIFY(!f.window->textViewer() || f.window->textViewer()->isHidden());
}

QTEST_MAIN(TestStatementNotice)
#include "test_statementnotice.moc"
