// The alerts watched beside the passes, against the fake weather API: a warning published
// after a pass reaches its station's report at the next poll and no other report; a list that
// did not change is a 304 and writes nothing; a Cancel takes its alert out; a failed poll keeps
// the report as it was; polls go on while a pass waits; one state's Retry-After holds that
// state alone, across polls; failures keep to each state's budget; one empty list clears no
// warning; and the journal tells each start, update and end once.
//
// The warnings are real ones (tests/data/gateway/real): the Severe Thunderstorm Warning of the
// 2019 national list, filed under two Illinois counties, a Dense Fog Advisory of the Mobile
// office with the Cancel that ended it, and the Mobile office's Tornado Watch 641 with its
// update and its Cancel for one county. Their times are moved, all by the same amount, so they
// stand at the tests' clock; the advisory, the watch and its update also lose the replacedBy
// the service gave them later (FogAdvisory, TornadoWatch); nothing else in them is changed.

#include "FakeWeatherApi.h"
#include "Gateway.h"
#include "GatewayTestSupport.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace cirrovane::gateway;
using namespace std::chrono_literals;

namespace {

using namespace gateway_test;

// The alert with this id from a recorded list, every time in it moved by `shift`.
QJsonObject RealAlert(const QString& file, const QString& id, qint64 shift) {
    const QJsonDocument list = QJsonDocument::fromJson(ReadFile(kData + "/real/" + file));
    for (const QJsonValue& value : list["features"].toArray()) {
        QJsonObject feature = value.toObject();
        QJsonObject p = feature["properties"].toObject();
        if (p["id"].toString() != id)
            continue;
        for (const char* key : {"sent", "effective", "onset", "expires", "ends"}) {
            const QDateTime time = QDateTime::fromString(p[key].toString(), Qt::ISODate);
            if (time.isValid())
                p[key] = time.addSecs(shift).toString(Qt::ISODate);
        }
        feature["properties"] = p;
        return feature;
    }
    qWarning("no alert %s in %s", qPrintable(id), qPrintable(file));
    return {};
}

const QString kNational = "alerts-basic-active-national-2019-09-03.json";
const QString kMobile = "alerts-projectarcus-MOB-tornadowatch641-alert-update-cancel.json";

// Four minutes after it was sent; it ends half an hour later.
QJsonObject StormWarning() {
    return RealAlert(kNational, "NWS-IDP-PROD-3798408-3252219",
                     QDateTime::fromString("2019-09-03T10:45:00Z", Qt::ISODate).secsTo(kNow));
}

// The advisory, sent an hour before, and the Cancel, four minutes before. The advisory was
// recorded after the Cancel came, with the replacedBy the service then added: it is listed as
// it was before, without it.
QJsonObject FogAdvisory(bool cancel) {
    const qint64 shift = QDateTime::fromString("2025-11-22T13:20:00Z", Qt::ISODate).secsTo(kNow);
    if (cancel)
        return RealAlert(kMobile,
                         "urn:oid:2.49.0.1.840.0.1f729ae100f0dda9c47e7918761de1c3b06eb9ba.001.1",
                         shift);
    QJsonObject advisory = RealAlert(
        kMobile, "urn:oid:2.49.0.1.840.0.7cff66890f92ba99240a5d1bfb4dd83a3bbcc5e5.001.1", shift);
    QJsonObject p = advisory["properties"].toObject();
    p.remove("replacedBy");
    p.remove("replacedAt");
    advisory["properties"] = p;
    return advisory;
}

// A message of Tornado Watch 641 (its id's hash), at a quarter to six on the evening it was
// in force: the watch ends at six, its Cancel for one county came at 4:54. The watch and its
// update were recorded after the service had named what replaced them: listed as they were
// before, without it.
QJsonObject TornadoWatch(const QString& hash) {
    const qint64 shift =
        QDateTime::fromString("2025-11-25T17:00:00-06:00", Qt::ISODate).secsTo(kNow);
    const QJsonDocument list = QJsonDocument::fromJson(ReadFile(kData + "/real/" + kMobile));
    for (const QJsonValue& value : list["features"].toArray()) {
        const QString id = value["properties"]["id"].toString();
        if (id.contains(hash)) {
            QJsonObject alert = RealAlert(kMobile, id, shift);
            QJsonObject p = alert["properties"].toObject();
            p.remove("replacedBy");
            p.remove("replacedAt");
            alert["properties"] = p;
            return alert;
        }
    }
    qWarning("no message %s", qPrintable(hash));
    return {};
}

QByteArray RealReply(const QString& file) {
    return ReadFile(kData + "/real/" + file);
}

FakeWeatherApi::Reply Reply(int status, QByteArray body,
                            QList<QPair<QByteArray, QByteArray>> headers = {}) {
    FakeWeatherApi::Reply r;
    r.status = status;
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
}

struct FileState {
    QByteArray bytes;
    QDateTime modified;
    bool operator==(const FileState&) const = default;
};

// Four stations in three states: Springfield and Freeport (Illinois), one in Alabama and
// Boston. Freeport stands in Stephenson County (ILC177), where the storm warning is filed.
// The watch polls every `every`, each state's list at most once each `spacing`.
struct Rig {
    explicit Rig(std::chrono::milliseconds every = 1h, std::chrono::milliseconds spacing = 0ms)
        : api(kData) {
        api.serveStation("KSPI");
        api.serveStation("KFEP", "none", "KSPI",
                         FakeWeatherApi::Place{"ILZ005", "ILC177", "ILZ005", 42.30, -89.62});
        api.serveStation("KMGM", "none", "KSPI",
                         FakeWeatherApi::Place{"ALZ051", "ALC101", "ALZ051", 32.30, -86.39});
        api.serveStation("KBOS", "winter");
        api.serveAlertsFolder(alerts.path());
        api.setAnswered([this](int status, const QString& target) {
            answered << QStringLiteral("%1 %2").arg(status).arg(target);
        });
        config.outDir = dir.path();
        config.api = QUrl(api.baseUrl());
        config.contact = "ops@example.org";
        config.stations = {{{"SPI", "Springfield", "Illinois"}, "KSPI"},
                           {{"FPT", "Freeport", "Illinois"}, "KFEP"},
                           {{"MGM", "Montgomery", "Alabama"}, "KMGM"},
                           {{"BOS", "Boston", "Massachusetts"}, "KBOS"}};
        config.now = [] { return kNow; };
        config.limits.backoff = 20ms;
        config.limits.timeout = 2s;
        config.alertWatch = every;
        config.alertSpacing = spacing;
    }

    // Another Alabama station, standing at `place`; before the first pass.
    void addStation(const QString& code, const QString& city, const QString& id,
                    const FakeWeatherApi::Place& place) {
        api.serveStation(id, "none", "KSPI", place);
        config.stations.push_back({{code, city, "Alabama"}, id});
    }

    bool pass() {
        if (!gateway) {
            gateway = std::make_unique<Gateway>(config);
            QObject::connect(gateway.get(), &Gateway::alertNews,
                             [this](const QString& line) { news << line; });
        }
        news.clear();
        QSignalSpy finished(gateway.get(), &Gateway::passFinished);
        gateway->startPass();
        return finished.wait(20000);
    }

    // One poll by hand, as the timer starts it.
    bool poll() {
        answered.clear();
        news.clear();
        QSignalSpy finished(gateway->alertWatch(), &AlertWatch::pollFinished);
        return gateway->alertWatch()->poll() && finished.wait(20000);
    }

    // As the service lists it from now on: written beside, then renamed into place.
    void publish(const QString& name, const QJsonObject& alert) {
        QSaveFile file(alerts.filePath(name + ".json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(alert).toJson());
        QVERIFY(file.commit());
    }

    [[nodiscard]] QByteArray report(const QString& code) const {
        return ReadFile(dir.filePath("um-weather/" + code + ".DAT"));
    }

    [[nodiscard]] QMap<QString, FileState> reports() const {
        QMap<QString, FileState> out;
        QDirIterator it(dir.filePath("um-weather"), QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            out.insert(it.fileName(), {ReadFile(path), QFileInfo(path).fileTime(
                                                           QFileDevice::FileModificationTime)});
        }
        return out;
    }

    QTemporaryDir dir;
    QTemporaryDir alerts;
    FakeWeatherApi api;
    GatewayConfig config;
    std::unique_ptr<Gateway> gateway;
    QStringList answered; // "304 /alerts/active?area=IL", as the fake answered
    QStringList news;     // the journal lines
};

} // namespace

class TestAlertWatch : public QObject {
    Q_OBJECT
private slots:
    void atRestEveryPollIsAnsweredNotModified();
    void aWarningReachesItsReportAlone();
    void aCancelTakesItsAlertOut_data();
    void aCancelTakesItsAlertOut();
    void aFailedPollKeepsTheReport();
    void pollsGoOnWhileAPassWaits_data();
    void pollsGoOnWhileAPassWaits();
    void eachStateWaitsAlone();
    void failuresKeepToTheBudget();
    void oneEmptyListClearsNothing();
    void theJournalFollowsAWatch();
    void anUpdateInTheSameWordsIsTold();
};

void TestAlertWatch::atRestEveryPollIsAnsweredNotModified() {
    Rig rig;
    // A poll asks all the same.
    rig.api.setCacheControl("public, max-age=600");
    QVERIFY(rig.pass());
    const auto before = rig.reports();
    QCOMPARE(before.size(), 4);
    QVERIFY(rig.poll());
    rig.answered.sort();
    // One request a state served, each a 304.
    QCOMPARE(rig.answered, QStringList({"304 /alerts/active?area=AL", "304 /alerts/active?area=IL",
                                        "304 /alerts/active?area=MA"}));
    QCOMPARE(rig.reports(), before);
    QVERIFY(rig.news.isEmpty());
}

void TestAlertWatch::aWarningReachesItsReportAlone() {
    Rig rig;
    QVERIFY(rig.pass());
    auto before = rig.reports();
    QVERIFY(!rig.report("FPT").contains("Severe Thunderstorm Warning"));
    const QJsonObject warning = StormWarning();
    rig.publish("svr", warning);
    QVERIFY(rig.poll());

    QVERIFY(rig.report("FPT").contains("Severe Thunderstorm Warning issued September 3"));
    QVERIFY(rig.report("FPT").contains("HAZARD...60 mph wind gusts and quarter size hail."));
    QCOMPARE(rig.news, QStringList{"alert FPT: Severe Thunderstorm Warning sent " +
                                   warning["properties"]["sent"].toString()});
    // Springfield polled the same list; its report, like the others, is not touched.
    auto after = rig.reports();
    QVERIFY(after.take("FPT.DAT") != before.take("FPT.DAT"));
    QCOMPARE(after, before);

    // Told once: the next poll finds the report as it is.
    QVERIFY(rig.poll());
    QVERIFY(rig.news.isEmpty());
}

// Whatever else the station's readings lack: with its sensor out and nothing in the two hours
// before, the advisory is written all the same, and its Cancel takes it out.
void TestAlertWatch::aCancelTakesItsAlertOut_data() {
    QTest::addColumn<bool>("sensorOut");
    QTest::newRow("every reading in") << false;
    QTest::newRow("no temperature anywhere") << true;
}

void TestAlertWatch::aCancelTakesItsAlertOut() {
    QFETCH(bool, sensorOut);
    Rig rig;
    if (sensorOut)
        rig.api.serveFile("/stations/KMGM/observations/latest",
                          "real/observationlatest-nwscpp-KTOP-2026-temperature-null.json");
    QVERIFY(rig.pass());
    QCOMPARE(rig.report("MGM").contains("\r\nN/A "), sensorOut);
    const QByteArray quiet = rig.report("MGM");
    const QJsonObject advisory = FogAdvisory(false);
    rig.publish("fog", advisory);
    QVERIFY(rig.poll());
    QVERIFY(rig.report("MGM").contains("Dense Fog Advisory"));
    QCOMPARE(rig.news, QStringList{"alert MGM: Dense Fog Advisory sent " +
                                   advisory["properties"]["sent"].toString()});

    rig.publish("fog-cancel", FogAdvisory(true));
    QVERIFY(rig.poll());
    QCOMPARE(rig.report("MGM"), quiet);
    QCOMPARE(rig.news, QStringList{"alert MGM: Dense Fog Advisory ended"});
}

void TestAlertWatch::aFailedPollKeepsTheReport() {
    Rig rig;
    QVERIFY(rig.pass());
    const auto before = rig.reports();
    rig.publish("svr", StormWarning());
    FakeWeatherApi::Reply failure;
    failure.status = 500;
    failure.body = ReadFile(kData + "/real/problem-weathergovapi-issue182-zoneforecast-500.json");
    for (int i = 0; i < 3; ++i)
        rig.api.script("/alerts/active?area=IL", failure);
    QVERIFY(rig.poll());
    // Not tried again within the poll: the next poll is the retry.
    QCOMPARE(rig.answered.count("500 /alerts/active?area=IL"), 1);
    QCOMPARE(rig.reports(), before);
    QVERIFY(rig.news.isEmpty());
    QVERIFY(rig.poll());
    QVERIFY(rig.poll());
    QCOMPARE(rig.reports(), before);
    QVERIFY(rig.news.isEmpty());

    QVERIFY(rig.poll());
    QVERIFY(rig.report("FPT").contains("Severe Thunderstorm Warning"));
}

// A pass that waits, on a Retry-After or on replies that hold every place the client has for
// them (until the 2 s deadline), holds no poll back.
void TestAlertWatch::pollsGoOnWhileAPassWaits_data() {
    QTest::addColumn<bool>("stalled");
    QTest::newRow("Retry-After") << false;
    QTest::newRow("every forecast stalled") << true;
}

void TestAlertWatch::pollsGoOnWhileAPassWaits() {
    QFETCH(bool, stalled);
    Rig rig(50ms);
    QVERIFY(rig.pass());
    if (stalled) {
        FakeWeatherApi::Reply silent;
        silent.stall = true;
        for (const char* zone : {"ILZ051", "ILZ005", "ALZ051", "MAZ015"})
            rig.api.script(QString("/zones/forecast/%1/forecast").arg(zone), silent);
    }
    // Montgomery's forecast asks to come back in a second, twice: the pass waits two.
    for (int i = 0; i < 2 && !stalled; ++i)
        rig.api.script("/zones/forecast/ALZ051/forecast",
                       Reply(503, RealReply("problem-weathergovapi-issue19-gridpoint-503.json"),
                             {{"Retry-After", "1"}}));
    QSignalSpy finished(rig.gateway.get(), &Gateway::passFinished);
    rig.news.clear();
    rig.gateway->startPass();
    rig.publish("svr", StormWarning());
    QTRY_VERIFY_WITH_TIMEOUT(rig.report("FPT").contains("Severe Thunderstorm Warning"), 1500);
    QCOMPARE(finished.count(), 0);
    QVERIFY(finished.wait(20000));
    // Told once, by whichever found it first.
    QCOMPARE(rig.news.count(), 1);
}

// Illinois's list asks to wait two minutes: no request for it goes out before then, however
// often its turn comes, and Alabama's polls go on as ever.
void TestAlertWatch::eachStateWaitsAlone() {
    Rig rig(50ms);
    QVERIFY(rig.pass());
    rig.api.script("/alerts/active?area=IL",
                   Reply(429, RealReply("problem-weathergovapi-issue19-gridpoint-503.json"),
                         {{"Retry-After", "120"}}));
    rig.api.forgetRequests();
    QTRY_VERIFY(rig.api.arrivals("/alerts/active?area=IL").size() == 1);
    rig.publish("fog", FogAdvisory(false));
    QTRY_VERIFY_WITH_TIMEOUT(rig.report("MGM").contains("Dense Fog Advisory"), 1000);
    QTest::qWait(500);
    QCOMPARE(rig.api.arrivals("/alerts/active?area=IL").size(), 1);
    QVERIFY(rig.api.arrivals("/alerts/active?area=AL").size() >= 5);
    // A pass asks no sooner: it takes the list read before.
    QVERIFY(rig.pass());
    QCOMPARE(rig.api.arrivals("/alerts/active?area=IL").size(), 1);
    QVERIFY(rig.report("SPI").size() > 0);
}

// A state's list is asked for no more often than its spacing, retries and passes included,
// while every answer fails.
void TestAlertWatch::failuresKeepToTheBudget() {
    Rig rig(20ms, 300ms);
    QVERIFY(rig.pass());
    const QByteArray problem = RealReply("problem-weathergovapi-issue182-zoneforecast-500.json");
    for (int i = 0; i < 20; ++i)
        rig.api.script("/alerts/active?area=IL", Reply(500, problem));
    rig.api.forgetRequests();
    QElapsedTimer window; // a slow machine stretches the pass, and with it the window
    window.start();
    QTest::qWait(700);
    QVERIFY(rig.pass());
    QTest::qWait(700);
    const QList<qint64> at = rig.api.arrivals("/alerts/active?area=IL");
    QVERIFY2(at.size() >= 3 && at.size() <= window.elapsed() / 280 + 1,
             qPrintable(QStringLiteral("%1 in %2 ms").arg(at.size()).arg(window.elapsed())));
    for (qsizetype i = 1; i < at.size(); ++i)
        QVERIFY2(at[i] - at[i - 1] >= 280, qPrintable(QString::number(at[i] - at[i - 1])));
}

// The real empty list between two good ones: a warning in force stays through one, and goes
// with the second in a row.
void TestAlertWatch::oneEmptyListClearsNothing() {
    Rig rig;
    QVERIFY(rig.pass());
    rig.publish("svr", StormWarning());
    QVERIFY(rig.poll());
    const QByteArray warned = rig.report("FPT");
    QVERIFY(warned.contains("Severe Thunderstorm Warning"));
    const QByteArray empty = RealReply("alerts-weathergov-point-TN-empty.json");
    rig.api.script("/alerts/active?area=IL", Reply(200, empty));
    QVERIFY(rig.poll());
    QCOMPARE(rig.report("FPT"), warned);
    QVERIFY(rig.news.isEmpty());
    QVERIFY(rig.poll()); // the warning listed again
    QCOMPARE(rig.report("FPT"), warned);
    QVERIFY(rig.news.isEmpty());

    rig.api.script("/alerts/active?area=IL", Reply(200, empty));
    rig.api.script("/alerts/active?area=IL", Reply(200, empty));
    QVERIFY(rig.poll());
    QVERIFY(rig.poll());
    QVERIFY(!rig.report("FPT").contains("Severe Thunderstorm Warning"));
    QCOMPARE(rig.news, QStringList{"alert FPT: Severe Thunderstorm Warning ended"});
}

// The journal follows Tornado Watch 641 as the service sent it, whichever of a pass and a poll
// finds each message: issued for eleven counties, updated for seven, then cancelled in one.
void TestAlertWatch::theJournalFollowsAWatch() {
    Rig rig;
    rig.addStation("GRV", "Greenville", "KGRV", {"ALZ057", "ALC013", "ALZ057", 31.83, -86.63});
    rig.addStation("CHT", "Chatom", "KCHT", {"ALZ059", "ALC129", "ALZ059", 31.47, -88.25});
    const QJsonObject issued = TornadoWatch("f95cf0f79f72666950dffd7631c8e3ea59badf98");
    rig.publish("watch", issued);
    QVERIFY(rig.pass());
    const QString sent = issued["properties"]["sent"].toString();
    rig.news = rig.news.filter(QRegularExpression("^alert (CHT|GRV):"));
    rig.news.sort();
    QCOMPARE(rig.news, QStringList({"alert CHT: Tornado Watch sent " + sent,
                                    "alert GRV: Tornado Watch sent " + sent}));

    const QJsonObject update = TornadoWatch("cfc6c16f6a710f26ac1510695362885161a510a0");
    rig.publish("watch-update", update);
    QVERIFY(rig.poll());
    rig.news.sort();
    const QString updated = update["properties"]["sent"].toString();
    QCOMPARE(rig.news, QStringList({"alert CHT: Tornado Watch updated, sent " + updated,
                                    "alert GRV: Tornado Watch updated, sent " + updated}));

    rig.publish("watch-cancel", TornadoWatch("b65fb091e05fea08483f8f6b0c7c57f290315a18"));
    QVERIFY(rig.poll());
    QCOMPARE(rig.news, QStringList{"alert CHT: Tornado Watch ended"});
    QVERIFY(rig.report("GRV").contains("Tornado Watch"));
    QVERIFY(!rig.report("CHT").contains("Tornado Watch"));
}

// The service's next message of a warning often says the same: the report stays as it is, the
// journal tells the update, and the Cancel that names the update ends the warning.
void TestAlertWatch::anUpdateInTheSameWordsIsTold() {
    Rig rig;
    QVERIFY(rig.pass());
    const QJsonObject warning = StormWarning();
    rig.publish("svr", warning);
    QVERIFY(rig.poll());
    const QByteArray warned = rig.report("FPT");

    auto next = [&warning](const QString& id, const QString& type, const QJsonObject& before) {
        QJsonObject alert = warning;
        QJsonObject p = alert["properties"].toObject();
        p["id"] = id;
        p["messageType"] = type;
        p["sent"] = QDateTime::fromString(before["properties"]["sent"].toString(), Qt::ISODate)
                        .addSecs(600)
                        .toString(Qt::ISODate);
        p["references"] = QJsonArray{QJsonObject{{"identifier", before["properties"]["id"]}}};
        alert["properties"] = p;
        return alert;
    };
    const QJsonObject update = next("NWS-IDP-PROD-3798408-3252219-update", "Update", warning);
    rig.publish("svr", update);
    QVERIFY(rig.poll());
    QCOMPARE(rig.report("FPT"), warned);
    QCOMPARE(rig.news, QStringList{"alert FPT: Severe Thunderstorm Warning updated, sent " +
                                   update["properties"]["sent"].toString()});

    rig.publish("svr", next("NWS-IDP-PROD-3798408-3252219-cancel", "Cancel", update));
    QVERIFY(rig.poll());
    QVERIFY(!rig.report("FPT").contains("Severe Thunderstorm Warning"));
    QCOMPARE(rig.news, QStringList{"alert FPT: Severe Thunderstorm Warning ended"});
}

QTEST_GUILESS_MAIN(TestAlertWatch)
#include "test_alert_watch.moc"
