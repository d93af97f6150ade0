// The alerts watched between passes, against the fake weather API: a warning published after a
// pass reaches its station's report at the next poll and no other report; a list that did not
// change is a 304 and writes nothing; a Cancel takes its alert out; a failed poll keeps the
// report as it was; and no poll runs beside a pass.
//
// The warnings are real ones (tests/data/gateway/real): the Severe Thunderstorm Warning of the
// 2019 national list, filed under two Illinois counties, and a Dense Fog Advisory of the
// Mobile office with the Cancel that ended it. Their times are moved, all by the same amount,
// so they stand at the tests' clock; the advisory also loses the replacedBy the Cancel gave it
// (FogAdvisory); nothing else in them is changed.

#include "FakeWeatherApi.h"
#include "Gateway.h"
#include "GatewayTestSupport.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QMap>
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

struct FileState {
    QByteArray bytes;
    QDateTime modified;
    bool operator==(const FileState&) const = default;
};

// Four stations in three states: Springfield and Freeport (Illinois), one in Alabama and
// Boston. Freeport stands in Stephenson County (ILC177), where the storm warning is filed.
struct Rig {
    explicit Rig(std::chrono::milliseconds every = 1h) : api(kData) {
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
        GatewayConfig config;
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
        gateway = std::make_unique<Gateway>(std::move(config));
        QObject::connect(gateway.get(), &Gateway::alertNews,
                         [this](const QString& line) { news << line; });
    }

    bool pass() {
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
    void aCancelTakesItsAlertOut();
    void aFailedPollKeepsTheReport();
    void noPollBesideAPass();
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

void TestAlertWatch::aCancelTakesItsAlertOut() {
    Rig rig;
    QVERIFY(rig.pass());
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
    // Tried as a pass tries: once and twice again, then given up for this poll.
    QCOMPARE(rig.answered.count("500 /alerts/active?area=IL"), 3);
    QCOMPARE(rig.reports(), before);
    QVERIFY(rig.news.isEmpty());

    QVERIFY(rig.poll());
    QVERIFY(rig.report("FPT").contains("Severe Thunderstorm Warning"));
}

void TestAlertWatch::noPollBesideAPass() {
    // Polls as fast as the timer goes, and replies slow enough that several fall in a pass.
    Rig rig(1ms);
    rig.api.setDelay(20ms);
    QStringList events;
    AlertWatch* watch = rig.gateway->alertWatch();
    QObject::connect(watch, &AlertWatch::pollFinished, [&] { events << "poll"; });
    QObject::connect(rig.gateway.get(), &Gateway::stationDone, [&] { events << "station"; });
    QObject::connect(rig.gateway.get(), &Gateway::passFinished, [&] { events << "pass"; });
    QVERIFY(rig.pass());
    QTRY_VERIFY(events.count("poll") >= 2);

    // A pass asked for while a poll is under way waits for it, and stops the watch.
    if (!watch->polling())
        QVERIFY(watch->poll());
    events.clear();
    QVERIFY(rig.pass());
    QTRY_VERIFY(events.count("poll") >= 2);
    QCOMPARE(events.first(), QString("poll"));
    const QStringList pass = events.mid(1, 5);
    QCOMPARE(pass, QStringList({"station", "station", "station", "station", "pass"}));
}

QTEST_GUILESS_MAIN(TestAlertWatch)
#include "test_alert_watch.moc"
