// Whole passes of the gateway against a local fake of the weather API: what the app's
// readers find in the reports written, which reports are kept and why, retries, the cache,
// and the limits a free service asks for.

#include "CurrentConditions.h"
#include "FakeWeatherApi.h"
#include "ForecastSections.h"
#include "Gateway.h"
#include "GatewayTestSupport.h"
#include "LocationsFile.h"
#include "OutcomeNames.h"
#include "ReportComposer.h"
#include "StationIds.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace cirrovane;
using namespace cirrovane::gateway;
using namespace std::chrono_literals;

namespace {

using namespace gateway_test;

// The fixtures as the API would serve them, and one pass after another over them.
struct Rig {
    Rig() : api(kData) {
        api.serveStation("KSPI");
        api.serveStation("KBOS", "winter");
        api.serveStation("PANC");
        api.serveStation("PHNL", "special");
        api.serveStation("KPHX", "both");
    }

    // Short waits, so retries and stalls cost the suite little.
    static ApiLimits QuickLimits() {
        ApiLimits limits;
        limits.backoff = 20ms;
        limits.timeout = 2s;
        return limits;
    }

    // One pass over `codes` with a fresh gateway (the caches on disk carry over).
    std::vector<StationOutcome> run(const QStringList& codes, ApiLimits limits = QuickLimits(),
                                    const QString& contact = "ops@example.org") {
        GatewayConfig config;
        config.outDir = dir.path();
        config.api = QUrl(api.baseUrl());
        config.contact = contact;
        config.contactSetting = contactSetting;
        QStringList unknown;
        config.stations =
            SelectStations(ReadLocations(ReadFile(kData + "/locations.txt").toStdString()),
                           ReadStationIds(ReadFile(kData + "/ids.txt")), codes, unknown);
        config.now = [this] { return now; };
        config.limits = limits;
        if (first)
            config.first = *first;
        config.alertSpacing = 100ms; // a failed list is tried again at the next turn
        Gateway gateway(std::move(config));
        QSignalSpy finished(&gateway, &Gateway::passFinished);
        done.clear();
        QObject::connect(&gateway, &Gateway::stationDone, [this](int, int, const QString& code) {
            done << code;
            writtenWhenDone << QFile::exists(reportPath(code));
        });
        gateway.startPass();
        if (!finished.wait(20000))
            qWarning("pass did not finish");
        requests = gateway.api().requestsSent();
        bytes = gateway.api().bytesRead();
        summary = gateway.summary();
        details = gateway.details();
        anyKept = gateway.anyKept();
        if (const StationReadings* kept = gateway.readings(codes.value(0)))
            readings = *kept;
        return gateway.outcomes();
    }

    [[nodiscard]] QString reportPath(const QString& code) const {
        return dir.filePath("um-weather/" + code + ".DAT");
    }
    [[nodiscard]] QByteArray report(const QString& code) const {
        return ReadFile(reportPath(code));
    }

    QTemporaryDir dir;
    FakeWeatherApi api;
    QDateTime now = kNow;             // the passes' clock
    std::optional<QStringList> first; // the codes a pass takes first, when not the default
    QStringList done;                 // the codes in the order their stations were done
    QList<bool> writtenWhenDone;      // whether each one's report was in place by then
    quint64 requests = 0;
    quint64 bytes = 0;
    QString contactSetting = "--contact";
    QString summary;
    QStringList details;
    bool anyKept = false;                    // --once would exit 1
    std::optional<StationReadings> readings; // the first station's, as the gateway kept them
};

// A real reply in place of the fixture a station's route serves.
QByteArray RealReply(const QString& file) {
    return ReadFile(kData + "/real/" + file);
}

// `reply` with its "properties"/`key` (or top-level `key` when there are no properties) set
// to a JSON object: a list turned into something else, as a broken upstream sends it.
QByteArray NotAList(const QByteArray& reply, const QString& key) {
    QJsonObject o = QJsonDocument::fromJson(reply).object();
    if (o.contains("properties")) {
        QJsonObject p = o["properties"].toObject();
        p[key] = QJsonObject{{"name", "Tonight"}};
        o["properties"] = p;
    } else {
        o[key] = QJsonObject{{"event", "Tornado Warning"}};
    }
    return QJsonDocument(o).toJson();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
}

// Each cache entry's inode by name: a rewrite renames a new file into place.
QMap<QString, ino_t> CacheInodes(const QString& folder) {
    QMap<QString, ino_t> out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0)
            out.insert(path, st.st_ino);
    }
    return out;
}

// A gateway serving Springfield alone from `api` into `out`, with the suite's quick limits.
GatewayConfig SpringfieldConfig(const QString& out, const FakeWeatherApi& api) {
    GatewayConfig config;
    config.outDir = out;
    config.api = QUrl(api.baseUrl());
    config.contact = "ops@example.org";
    QStringList unknown;
    config.stations =
        SelectStations(ReadLocations(ReadFile(kData + "/locations.txt").toStdString()),
                       ReadStationIds(ReadFile(kData + "/ids.txt")), {"SPI"}, unknown);
    config.limits = Rig::QuickLimits();
    config.limits.maxFresh = 0s; // every pass asks
    return config;
}

} // namespace

Q_DECLARE_METATYPE(FakeWeatherApi::Reply)

class TestGatewayPass : public QObject {
    Q_OBJECT
private slots:
    void reportsReadBack_data();
    void reportsReadBack();
    void forecastPeriodsLandInTheirBoxes();
    void realForecastUnderItsOwnDays_data();
    void realForecastUnderItsOwnDays();
    void wrongKindOfReplyKeepsTheReport_data();
    void wrongKindOfReplyKeepsTheReport();
    void oldObservationsAreWrittenAndNamed_data();
    void oldObservationsAreWrittenAndNamed();
    void readingsComposeTheReportAgain();
    void aMissingTemperatureIsNotAvailable();
    void theLastGoodTemperatureStands();
    void failures_data();
    void failures();
    void warningsWaitForNoPart_data();
    void warningsWaitForNoPart();
    void retryAfterIsHonoured();
    void secondPassReadsLittle();
    void politeToTheService();
    void passOrder_data();
    void passOrder();
    void firstStationsAreWrittenFirst();
    void missingContactIsNamed();
    void cachesThatCannotBeWrittenAreNamed();
    void leftoversOfEarlierRunsAreSwept();
    void reportsNoLongerServedAreRemoved_data();
    void reportsNoLongerServedAreRemoved();
    void journalTellsWhatChanged();
};

void TestGatewayPass::reportsReadBack_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<QString>("humidity");
    QTest::addColumn<QString>("wind");
    QTest::addColumn<QString>("pressure");
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QByteArray>("statementHas");
    QTest::addColumn<QString>("marker");
    QTest::newRow("normal, daylight-time zone in winter")
        << "SPI" << 25 << "68%"
        << "WNW\r\n15"
        << "30.02"
        << "Light Snow"
        << "24 DEC 26\r\n3 PM CST" << QByteArray() << "";
    // A wind advisory beside the winter storm warning: every alert is written, so the section
    // is a special one.
    QTest::newRow("temperature filled from an hour earlier, sea-level pressure, winter warning")
        << "BOS" << 36 << "80%"
        << "NE\r\n19"
        << "30.12"
        << "Snow"
        << "24 DEC 26\r\n4 PM EST" << QByteArray("Winter Storm Warning issued")
        << "Special weather statement";
    QTest::newRow("Hawaii, calm, special statement with non-ASCII text")
        << "HNL" << 82 << "61%"
        << "CALM\r\n0"
        << "29.97"
        << "Partly Cloudy"
        << "24 DEC 26\r\n11 AM HST"
        << QByteArray("Showers near Kane'ohe - heavy at times - will reach the caf\xE9")
        << "Special weather statement";
    QTest::newRow("Arizona, variable wind, winter and special in one section")
        << "PHX" << 65 << "22%"
        << "VRB\r\n7"
        << "29.92"
        << "Sunny"
        << "24 DEC 26\r\n2 PM MST"
        << QByteArray(
               "1:00PM MST\r\n\r\n* WHAT...Snow above 5000 feet.\r\n\r\nWhat to do: Slow down")
        << "Special weather statement";
}

void TestGatewayPass::reportsReadBack() {
    QFETCH(QString, code);
    QFETCH(int, temperature);
    QFETCH(QString, humidity);
    QFETCH(QString, wind);
    QFETCH(QString, pressure);
    QFETCH(QString, conditions);
    QFETCH(QString, dateTime);
    QFETCH(QByteArray, statementHas);
    QFETCH(QString, marker);
    Rig g;
    const auto outcomes = g.run({code});
    QCOMPARE(StatusName(outcomes.at(0).status), "written");
    const QByteArray bytes = g.report(code);
    QVERIFY(bytes.size() < 32 * 1024);
    QVERIFY(!bytes.contains("\n\n") && bytes.count('\n') == bytes.count("\r\n"));
    const CurrentConditions cc = ReadCurrentConditions(bytes.toStdString());
    QCOMPARE(cc.Temperature, temperature);
    QCOMPARE(QString::fromStdString(cc.Humidity), humidity);
    QCOMPARE(QString::fromStdString(cc.Wind), wind);
    QCOMPARE(QString::fromStdString(cc.Pressure), pressure);
    QCOMPARE(QString::fromStdString(cc.Conditions), conditions);
    QCOMPARE(QString::fromLatin1(cc.DateTime.value_or("")), dateTime);
    QCOMPARE(cc.HasStatement, !marker.isEmpty());
    if (!marker.isEmpty()) {
        QVERIFY(bytes.contains(marker.toLatin1()));
        const ForecastSections fs = ReadForecastSections(cc.ForecastText, 4, "X");
        QVERIFY(fs.Statement);
        QVERIFY2(QByteArray::fromStdString(*fs.Statement).contains(statementHas),
                 fs.Statement->c_str());
        QCOMPARE(bytes.contains("Wind Advisory"), code == "BOS");
    }
    QCOMPARE(QFileInfo(g.reportPath(code)).permissions() & 0x7777,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                 QFile::ReadGroup | QFile::ReadOther);
}

void TestGatewayPass::forecastPeriodsLandInTheirBoxes() {
    Rig g;
    g.run({"SPI"});
    const CurrentConditions cc = ReadCurrentConditions(g.report("SPI").toStdString());
    const ForecastSections fs = ReadForecastSections(cc.ForecastText, 4, "SPI");
    QCOMPARE(QString::fromStdString(fs.Title), "For SPI as of 132 PM CST THU DEC 24 2026");
    const QStringList headings{" Today...", " Tonight...", " Friday...", " Friday night...",
                               "State Extended Forecast"};
    for (int i = 0; i < 5; ++i) {
        QVERIFY(fs.Boxes[i].Shown);
        QCOMPARE(QString::fromStdString(fs.Boxes[i].HeadingText), headings[i]);
    }
    QVERIFY(QByteArray::fromStdString(fs.Boxes[0].BoxText)
                .toLower()
                .contains("caf\xe9 roads icy - take care"));
    QVERIFY(QByteArray::fromStdString(fs.Boxes[2].BoxText)
                .toLower()
                .contains("it's a white christmas"));
    const QByteArray extended = QByteArray::fromStdString(fs.Boxes[4].BoxText).toUpper();
    QVERIFY(extended.startsWith("SATURDAY...SUNNY"));
    QVERIFY(extended.contains("WEDNESDAY NIGHT...MOSTLY CLEAR, WITH A LOW AROUND 17."));
}

// The real MAZ015 zone forecast, issued at 4 PM on Thursday 29 February 2024, served for
// Boston's station and read back by the app's forecast reader on the station's own day: late
// that evening, and at 1:30 the next morning, when the old rule put every box a day late.
void TestGatewayPass::realForecastUnderItsOwnDays_data() {
    QTest::addColumn<QDateTime>("pass");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QStringList>("boxStarts"); // the boxes' texts, lower case
    const QTimeZone boston("America/New_York");
    QTest::newRow("11 PM") << QDateTime(QDate(2024, 2, 29), QTime(23, 0), boston)
                           << QStringList{" Tonight...", " Friday...", " Friday night...",
                                          " Saturday...", "State Extended Forecast"}
                           << QStringList{"mostly clear. lows in the lower 20s",
                                          "sunny. highs in the mid 40s",
                                          "mostly clear in the evening",
                                          "rain showers likely. highs around 50",
                                          "saturday night...showers. not as cool"};
    QTest::newRow("1:30 AM") << QDateTime(QDate(2024, 3, 1), QTime(1, 30), boston)
                             << QStringList{" Today...", " Tonight...", " Saturday...",
                                            " Saturday night...", "State Extended Forecast"}
                             << QStringList{"overnight: mostly clear. lows in the lower 20s",
                                            "mostly clear in the evening",
                                            "rain showers likely. highs around 50",
                                            "showers. not as cool",
                                            "sunday...cloudy with a 40 percent chance"};
}

void TestGatewayPass::realForecastUnderItsOwnDays() {
    QFETCH(QDateTime, pass);
    QFETCH(QStringList, headings);
    QFETCH(QStringList, boxStarts);
    Rig g;
    g.api.serveFile("/zones/forecast/MAZ015/forecast",
                    "real/zoneforecast-pace-calculator-MAZ015.json");
    g.api.serveFile("/alerts/active?area=MA", "real/alerts-weathergov-point-TN-empty.json");
    // A real observation of 2022: Boston's of that night was not found. It is written under
    // its own time and named as old.
    g.api.serveFile("/stations/KBOS/observations/latest",
                    "real/observationlatest-pynws-KFLL-wmoUnit-2022.json");
    g.now = pass;
    const auto outcomes = g.run({"BOS"});
    QCOMPARE(StatusName(outcomes[0].status), "written");
    QCOMPARE(g.summary, "written 1, unchanged 0, kept 0; old observation 1 (BOS)");
    const CurrentConditions cc = ReadCurrentConditions(g.report("BOS").toStdString());
    QCOMPARE(QString::fromLatin1(cc.DateTime.value_or("")), "02 MAR 22\r\n7 PM EST");
    const int weekday = pass.toTimeZone(QTimeZone("America/New_York")).date().dayOfWeek();
    const ForecastSections fs = ReadForecastSections(cc.ForecastText, weekday, "BOS");
    QCOMPARE(QString::fromStdString(fs.Title), "For BOS as of 400 PM EST THU FEB 29 2024");
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(QString::fromStdString(fs.Boxes[i].HeadingText), headings[i]);
        QVERIFY2(QString::fromLatin1(fs.Boxes[i].BoxText).toLower().startsWith(boxStarts[i]),
                 fs.Boxes[i].BoxText.c_str());
    }
    // The morning's TODAY box holds the night in progress and the day, each under its name.
    if (headings[0] == " Today...")
        QVERIFY(QString::fromLatin1(fs.Boxes[0].BoxText)
                    .toLower()
                    .contains("after midnight. today: sunny. highs in the mid 40s"));
}

// A reply of another kind where a zone forecast or the alerts are expected, with status 200:
// a forecast refused is written as unavailable, with the reason in the summary (the cache
// holds nothing better: it holds this reply); alerts refused keep the report of the pass
// before, and the pass fails.
void TestGatewayPass::wrongKindOfReplyKeepsTheReport_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason");
    const QString forecast = "/zones/forecast/ILZ051/forecast";
    const QString alerts = "/alerts/active?area=IL";
    const QString gone = ", not available";
    QTest::newRow("a problem report")
        << forecast << RealReply("problem-weathergovapi-issue182-zoneforecast-500.json")
        << "forecast: the service sent a problem report (\"Unexpected Problem\")" + gone;
    QTest::newRow("an hourly forecast")
        << forecast << RealReply("gridhourly-pynws-TAE-2019.json")
        << "forecast: not a zone forecast (period 1 has no name)" + gone;
    QTest::newRow("a gridpoint forecast without its issue time")
        << forecast << RealReply("gridforecast-nwscpp-TOP-2026.json")
        << "forecast: not a zone forecast (no readable issue time)" + gone;
    QTest::newRow("periods not a list")
        << forecast << NotAList(ReadFile(kData + "/forecast-14.json"), "periods")
        << "forecast: not a zone forecast (no list of periods)" + gone;
    // MAZ015's, served for Springfield's zone: long over at the pass of 2026.
    QTest::newRow("a forecast whose every period is over")
        << forecast << RealReply("zoneforecast-pace-calculator-MAZ015.json")
        << "forecast: every period is over (issued 2024-02-29 15:00), not written";
    QTest::newRow("alerts: a problem report")
        << alerts << RealReply("problem-nwscpp-alerts-limit-400.json")
        << "alerts: the service sent a problem report (\"Bad Request\")";
    QTest::newRow("alerts: features not a list")
        << alerts << NotAList(RealReply("alerts-weathergov-point-TN-empty.json"), "features")
        << "alerts: not a list of alerts";
}

void TestGatewayPass::wrongKindOfReplyKeepsTheReport() {
    QFETCH(QString, target);
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    Rig g;
    QCOMPARE(StatusName(g.run({"SPI"})[0].status), "written");
    const QByteArray good = g.report("SPI");
    g.api.script(target, {200, body, {}, false});
    const auto outcomes = g.run({"SPI"});
    if (target.startsWith("/alerts")) {
        QCOMPARE(StatusName(outcomes[0].status), "kept");
        QCOMPARE(outcomes[0].reason, reason);
        QVERIFY(g.anyKept);
        QCOMPARE(g.report("SPI"), good);
        return;
    }
    QCOMPARE(StatusName(outcomes[0].status), "written");
    QCOMPARE(outcomes[0].note, reason);
    const CurrentConditions cc = ReadCurrentConditions(g.report("SPI").toStdString());
    QCOMPARE(cc.Temperature, ReadCurrentConditions(good.toStdString()).Temperature);
    QVERIFY(g.report("SPI").contains("FORECAST NOT AVAILABLE."));
}

// However old the latest observation, it is written under its own time, and the summary names
// it when more than two hours old; one from the future is refused.
void TestGatewayPass::oldObservationsAreWrittenAndNamed_data() {
    QTest::addColumn<qint64>("passAfterObservation"); // seconds
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("details");
    const qint64 hour = 3600;
    const QString fine = "written 1, unchanged 0, kept 0";
    QTest::newRow("6 minutes") << qint64(360) << "written" << fine << QStringList();
    QTest::newRow("2 hours") << 2 * hour << "written" << fine << QStringList();
    QTest::newRow("83 hours") << 83 * hour + 360 << "written"
                              << "written 1, unchanged 0, kept 0; old observation 1 (SPI)"
                              << QStringList{"SPI: observation 83 h old"};
    QTest::newRow("5 minutes in the future") << qint64(-300) << "written" << fine << QStringList();
    // Its line is N/A throughout, under the pass's time.
    QTest::newRow("14 minutes in the future")
        << qint64(-14 * 60) << "written" << fine
        << QStringList{"SPI: observation dated in the future (2026-12-24T20:54:00Z), not written"};
}

void TestGatewayPass::oldObservationsAreWrittenAndNamed() {
    QFETCH(qint64, passAfterObservation);
    QFETCH(QString, status);
    QFETCH(QString, summary);
    QFETCH(QStringList, details);
    Rig g;
    g.now =
        QDateTime::fromString("2026-12-24T20:54:00Z", Qt::ISODate).addSecs(passAfterObservation);
    const auto outcomes = g.run({"SPI"});
    QCOMPARE(StatusName(outcomes[0].status), status.toLatin1().constData());
    QCOMPARE(g.summary, summary);
    QCOMPARE(g.details, details);
    if (status == "written")
        QCOMPARE(QString::fromLatin1(
                     ReadCurrentConditions(g.report("SPI").toStdString()).DateTime.value_or("")),
                 "24 DEC 26\r\n3 PM CST");
}

// The readings a report was composed from stay with the gateway: composed again, they give
// the report written, and with only the alerts changed, the report a whole pass over the new
// alerts writes.
void TestGatewayPass::readingsComposeTheReportAgain() {
    Rig g;
    QCOMPARE(StatusName(g.run({"BOS"}).at(0).status), "written"); // its history filled it
    QVERIFY(g.readings);
    StationReadings kept = *g.readings;
    for (const QDateTime& read : {kept.station.read, kept.latest.read, kept.history.read,
                                  kept.forecast.read, kept.alerts.read})
        QCOMPARE(read, kNow);
    QVERIFY(!kept.history.value.empty());
    const StationPlace place{"BOS", "Boston", "Massachusetts"};
    QCOMPARE(QByteArray::fromStdString(ComposeReport(place, kept, kNow).text.value_or("")),
             g.report("BOS"));

    kept.alerts.value =
        *ReadAlerts(QJsonDocument::fromJson(ReadFile(kData + "/alerts-special.json"))).value;
    for (Alert& alert : kept.alerts.value)
        alert.zones << "MAZ015"; // the fake files a zone's fixture under that zone
    g.api.serveStation("KBOS", "special");
    QCOMPARE(StatusName(g.run({"BOS"}).at(0).status), "written");
    QCOMPARE(QByteArray::fromStdString(ComposeReport(place, kept, kNow).text.value_or("")),
             g.report("BOS"));
}

// A temperature neither the latest observation nor the two hours before it give: written N/A
// (the app shows 0 for it) beside every reading there is, and named in the summary.
void TestGatewayPass::aMissingTemperatureIsNotAvailable() {
    Rig g;
    const auto outcomes = g.run({"ANC", "TST", "SPI"});
    QCOMPARE(StatusName(outcomes[0].status), "written");
    QCOMPARE(outcomes[0].note, "no temperature");
    QCOMPARE(StatusName(outcomes[1].status), "skipped");
    QCOMPARE(outcomes[1].reason, "no station id");
    QCOMPARE(StatusName(outcomes[2].status), "written");
    const std::string anc = g.report("ANC").toStdString();
    QVERIFY(anc.find("=\r\nN/A ") != std::string::npos);
    QVERIFY(!QFile::exists(g.reportPath("TST")));
    QCOMPARE(g.summary, "written 2, unchanged 0, kept 0, skipped 1 (TST)");
}

// Springfield's sensor gives a temperature, then none: the second report keeps the last good
// one, named with its time, for as long as a gateway runs; a pass run by itself takes it from
// the report written before.
void TestGatewayPass::theLastGoodTemperatureStands() {
    QTemporaryDir dir;
    FakeWeatherApi api(kData);
    api.serveStation("KSPI");
    const QString latest = "/stations/KSPI/observations/latest";
    api.serveFile(latest, "real/observationlatest-nwscpp-KTOP-2026.json");
    GatewayConfig config = SpringfieldConfig(dir.path(), api);
    config.now = [] { return kNow; };
    config.alertSpacing = 0ms;
    Gateway gateway(config);
    QSignalSpy finished(&gateway, &Gateway::passFinished);
    gateway.startPass();
    QVERIFY(finished.wait(20000));
    const std::string first = ReadFile(dir.filePath("um-weather/SPI.DAT")).toStdString();
    QCOMPARE(ReadCurrentConditions(first).Temperature, 73); // 23 C

    api.serveFile(latest, "real/observationlatest-nwscpp-KTOP-2026-temperature-null.json");
    gateway.startPass();
    QVERIFY(finished.wait(20000));
    QVERIFY2(gateway.outcomes()[0].note.contains(
                 "temperature from the observation of 2026-04-13T00:45:00Z kept"),
             qPrintable(gateway.outcomes()[0].note));
    const std::string second = ReadFile(dir.filePath("um-weather/SPI.DAT")).toStdString();
    QCOMPARE(ReadCurrentConditions(second).Temperature, 73);

    Gateway byItself(config);
    QSignalSpy alone(&byItself, &Gateway::passFinished);
    byItself.startPass();
    QVERIFY(alone.wait(20000));
    QVERIFY2(byItself.outcomes()[0].note.contains("temperature from the report before kept"),
             qPrintable(byItself.outcomes()[0].note));
    const std::string third = ReadFile(dir.filePath("um-weather/SPI.DAT")).toStdString();
    QVERIFY(third.find("=\r\n73 73% ") != std::string::npos);
}

void TestGatewayPass::failures_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<int>>("statuses"); // 0: malformed JSON, -1: stall
    QTest::addColumn<QByteArray>("body");     // of each reply, when not "{}"
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reason");
    const QString obs = "/stations/KSPI/observations/latest";
    const QString alerts = "/alerts/active?area=IL";
    const QByteArray none;
    QTest::newRow("500 twice, then served") << obs << QList<int>{500, 500} << none << "written"
                                            << "";
    // Without the observation, its line is N/A and the summary says why.
    const QString gone = ", not available";
    QTest::newRow("500 three times") << obs << QList<int>{500, 500, 500} << none << "written"
                                     << "observation: HTTP 500 after 3 tries" + gone;
    QTest::newRow("malformed once")
        << "/zones/forecast/ILZ051/forecast" << QList<int>{0} << none << "written"
        << "";
    QTest::newRow("malformed three times") << obs << QList<int>{0, 0, 0} << none << "written"
                                           << "observation: malformed JSON after 3 tries" + gone;
    QTest::newRow("alerts: 503 twice, then served")
        << alerts << QList<int>{503, 503} << none << "written"
        << "";
    QTest::newRow("alerts: 500 three times")
        << alerts << QList<int>{500, 500, 500} << none << "kept"
        << "alerts: HTTP 500";
    QTest::newRow("alerts fail: a dropped warning is worse than an old report")
        << alerts << QList<int>{404} << none << "kept"
        << "alerts: HTTP 404";
    QTest::newRow("a stalled server") << alerts << QList<int>{-1} << none << "kept"
                                      << "alerts: timed out after 0.3 s";
    QTest::newRow("station lookup fails") << "/stations/KSPI" << QList<int>{404} << none << "kept"
                                          << "station: HTTP 404";
    QTest::newRow("a station record without its zones")
        << "/stations/KSPI" << QList<int>{200}
        << QByteArray(R"({"properties": {"timeZone": "America/Chicago"}})") << "kept"
        << "station: station has no forecast zone";
    QTest::newRow("an observation without a readable time")
        << obs << QList<int>{200}
        << ReadFile(kData + "/obs-KSPI-latest.json")
               .replace(R"("timestamp": "2026-12-24T20:54:00+00:00")", R"("timestamp": "")")
        << "written"
        << "observation: no readable time" + gone;
    QTest::newRow("a reading in a unit the gateway does not know")
        << obs << QList<int>{200}
        << QByteArray(R"({"properties": {"timestamp": "2026-12-24T20:54:00+00:00",)"
                      R"( "temperature": {"unitCode": "wmoUnit:K", "value": 269.3}}})")
        << "written"
        << "observation: temperature in unknown unit wmoUnit:K" + gone;
}

void TestGatewayPass::failures() {
    QFETCH(QString, target);
    QFETCH(QList<int>, statuses);
    QFETCH(QByteArray, body);
    QFETCH(QString, status);
    QFETCH(QString, reason);
    Rig g;
    for (int s : statuses) {
        FakeWeatherApi::Reply reply;
        reply.status = s > 0 ? s : 200;
        reply.body = s == 0           ? QByteArray("{\"type\": \"Feature\", ")
                     : body.isEmpty() ? QByteArray("{}")
                                      : body;
        reply.stall = s < 0;
        g.api.script(target, reply);
    }
    ApiLimits limits = Rig::QuickLimits();
    limits.timeout = 300ms;
    // BOS alongside: one station's trouble holds up no other.
    const auto outcomes = g.run({"SPI", "BOS"}, limits);
    QCOMPARE(StatusName(outcomes[0].status), status.toLatin1().constData());
    QCOMPARE(status == "kept" ? outcomes[0].reason : outcomes[0].note, reason);
    QCOMPARE(StatusName(outcomes[1].status), "written");
    QCOMPARE(QFile::exists(g.reportPath("SPI")), status == "written");
}

void TestGatewayPass::warningsWaitForNoPart_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<FakeWeatherApi::Reply>("reply"); // three times: the retries too
    QTest::addColumn<bool>("byItself");               // the second pass run by a gateway of its own
    QTest::addColumn<QString>("note");
    const QString obs = "/stations/KSPI/observations/latest";
    const QString forecast = "/zones/forecast/ILZ051/forecast";
    const FakeWeatherApi::Reply failing{
        500, RealReply("problem-weathergovapi-issue182-zoneforecast-500.json"), {}, false};
    QTest::newRow("the forecast answers 500")
        << forecast << failing << false
        << "forecast: HTTP 500 after 3 tries, the last good one kept";
    QTest::newRow("the forecast answers 500, a pass by itself")
        << forecast << failing << true
        << "forecast: HTTP 500 after 3 tries, the one stored before used";
    QJsonObject emptied = QJsonDocument::fromJson(ReadFile(kData + "/forecast-14.json")).object();
    QJsonObject p = emptied["properties"].toObject();
    QJsonArray periods = p["periods"].toArray();
    QJsonObject second = periods[1].toObject();
    second["detailedForecast"] = "";
    periods[1] = second;
    p["periods"] = periods;
    emptied["properties"] = p;
    const FakeWeatherApi::Reply empty{200, QJsonDocument(emptied).toJson(), {}, false};
    QTest::newRow("a forecast period without text")
        << forecast << empty << false
        << "forecast: not a zone forecast (period 2 has no text), the last good one kept";
    // The cache holds the refused reply in place of the good one: nothing to fall back on.
    QTest::newRow("a forecast period without text, a pass by itself")
        << forecast << empty << true
        << "forecast: not a zone forecast (period 2 has no text), not available";
    const FakeWeatherApi::Reply busy{
        503, RealReply("problem-weathergovapi-issue19-gridpoint-503.json"), {}, false};
    QTest::newRow("the observation answers 503")
        << obs << busy << false << "observation: HTTP 503 after 3 tries, the last good one kept";
    QTest::newRow("the observation answers 503, a pass by itself")
        << obs << busy << true << "observation: HTTP 503 after 3 tries, the one stored before used";
    QTest::newRow("an observation in an unknown unit")
        << obs
        << FakeWeatherApi::Reply{200,
                                 R"({"properties": {"timestamp": "2026-12-24T21:54:00+00:00",)"
                                 R"( "temperature": {"unitCode": "wmoUnit:K", "value": 1}}})",
                                 {},
                                 false}
        << false << "observation: temperature in unknown unit wmoUnit:K, the last good one kept";
}

// Two passes: between them a warning is issued and one part fails. The report is written with
// the new warning and the failed part's reading of the first pass: the gateway's own, or, for
// a pass run by itself (--once from a timer), the reply the cache kept; without either, the
// part is said to be unavailable.
void TestGatewayPass::warningsWaitForNoPart() {
    QFETCH(QString, target);
    QFETCH(FakeWeatherApi::Reply, reply);
    QFETCH(bool, byItself);
    QFETCH(QString, note);
    QTemporaryDir dir;
    FakeWeatherApi api(kData);
    api.serveStation("KSPI");
    GatewayConfig config = SpringfieldConfig(dir.path(), api);
    QDateTime now = kNow;
    config.now = [&now] { return now; };
    config.alertSpacing = 0ms;
    auto gateway = std::make_unique<Gateway>(config);
    auto pass = [&gateway] {
        QSignalSpy finished(gateway.get(), &Gateway::passFinished);
        gateway->startPass();
        return finished.wait(20000);
    };
    QVERIFY(pass());
    QCOMPARE(StatusName(gateway->outcomes()[0].status), "written");
    const QByteArray first = ReadFile(dir.filePath("um-weather/SPI.DAT"));
    QVERIFY(!ReadCurrentConditions(first.toStdString()).HasStatement);

    api.serveStation("KSPI", "special");
    for (int i = 0; i < 3; ++i)
        api.script(target, reply);
    now = now.addSecs(600);
    if (byItself)
        gateway = std::make_unique<Gateway>(config);
    QVERIFY(pass());
    const StationOutcome outcome = gateway->outcomes()[0];
    QCOMPARE(StatusName(outcome.status), "written");
    QCOMPARE(outcome.note, note);
    QCOMPARE(gateway->details(), QStringList{"SPI: " + note});
    QCOMPARE(gateway->summary(), "written 1, unchanged 0, kept 0; part kept from earlier 1 (SPI)");
    const std::string second = ReadFile(dir.filePath("um-weather/SPI.DAT")).toStdString();
    const CurrentConditions cc = ReadCurrentConditions(second);
    QVERIFY(cc.HasStatement);
    if (note.endsWith("not available")) {
        QVERIFY(second.find("FORECAST NOT AVAILABLE.") != std::string::npos);
        return;
    }
    // The part kept reads as it did: the same observation line, the same forecast boxes.
    const CurrentConditions before = ReadCurrentConditions(first.toStdString());
    QCOMPARE(cc.Temperature, before.Temperature);
    QCOMPARE(cc.DateTime, before.DateTime);
    QVERIFY(second.find(before.ForecastText.substr(0, 200)) != std::string::npos);
}

void TestGatewayPass::retryAfterIsHonoured() {
    Rig g;
    const QString target = "/zones/forecast/ILZ051/forecast";
    g.api.script(target, {429, "{}", {{"Retry-After", "1"}}, false});
    QCOMPARE(StatusName(g.run({"SPI"})[0].status), "written");
    const QList<qint64> at = g.api.arrivals(target);
    QCOMPARE(at.size(), 2);
    QVERIFY2(at[1] - at[0] >= 950, qPrintable(QString::number(at[1] - at[0])));

    Rig tooLong;
    tooLong.api.script(target, {503, "{}", {{"Retry-After", "7200"}}, false});
    const auto outcomes = tooLong.run({"SPI"});
    QCOMPARE(outcomes[0].note, "forecast: HTTP 503, asked to wait 7200 s, not available");
}

void TestGatewayPass::secondPassReadsLittle() {
    Rig g;
    const QStringList codes{"SPI", "BOS", "HNL", "PHX"};
    g.run(codes);
    const quint64 firstRequests = g.requests;
    const quint64 firstBytes = g.bytes;
    QCOMPARE(firstRequests, 4u * 4u + 1u); // BOS also asks for earlier observations
    const auto cacheFiles = CacheInodes(g.dir.filePath(".gateway-cache/http"));
    QCOMPARE(cacheFiles.size(), qsizetype(firstRequests)); // one entry a request
    const auto second = g.run(codes);
    for (const StationOutcome& o : second)
        QCOMPARE(StatusName(o.status), "unchanged");
    // Station metadata comes from the cache, the rest is revalidated and not modified.
    QCOMPARE(g.requests, 3u * 4u + 1u);
    // Bytes are those the service sent: a 304 handed over as the stored reply adds none.
    QVERIFY(firstBytes > 0);
    QCOMPARE(firstBytes, quint64(g.api.bodyBytes()));
    QCOMPARE(g.bytes, 0u);
    // A 304 without new freshness rewrites no cache entry (each write makes a new file).
    QCOMPARE(CacheInodes(g.dir.filePath(".gateway-cache/http")), cacheFiles);

    g.api.setCacheControl("max-age=300");
    Rig fresh;
    fresh.api.setCacheControl("public, max-age=300");
    fresh.run(codes);
    fresh.run(codes);
    QCOMPARE(fresh.requests, 0u); // all fresh: nothing asked
}

void TestGatewayPass::politeToTheService() {
    Rig g;
    g.api.setDelay(30ms);
    g.run({"SPI", "BOS", "HNL", "PHX", "ANC"});
    QCOMPARE(g.api.maxInFlightBesidesAlerts(), 4);
    // The alert lists have places of their own, one state's list at a time each.
    QVERIFY(g.api.maxInFlight() <= 4 + 4);
    QVERIFY(!g.api.userAgents().isEmpty());
    for (const QByteArray& agent : g.api.userAgents())
        QVERIFY(agent.contains("Cirrovane") && agent.contains("ops@example.org"));
}

void TestGatewayPass::passOrder_data() {
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QList<int>>("order");
    const QStringList five{"ANC", "BOS", "HNL", "PHX", "SPI"};
    QTest::newRow("none first") << five << QStringList{} << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("in the order of the first list")
        << five << QStringList{"SPI", "BOS"} << QList<int>{4, 1, 0, 2, 3};
    QTest::newRow("a first code not among the stations")
        << five << QStringList{"DEN", "PHX"} << QList<int>{3, 0, 1, 2, 4};
    QTest::newRow("a code named twice, a station given twice")
        << QStringList{"ANC", "BOS", "ANC"} << QStringList{"ANC", "ANC"} << QList<int>{0, 2, 1};
    QTest::newRow("no stations") << QStringList{} << QStringList{"SPI"} << QList<int>{};
}

void TestGatewayPass::passOrder() {
    QFETCH(QStringList, codes);
    QFETCH(QStringList, first);
    QFETCH(QList<int>, order);
    std::vector<PassStation> stations;
    for (const QString& code : codes)
        stations.push_back({StationPlace{code, {}, {}}, "K" + code});
    QList<int> got;
    for (std::size_t i : PassOrder(stations, first))
        got << int(i);
    QCOMPARE(got, order);
}

// The station named first is done first, and each report is in place when its station is
// done, not at the end of the pass. One request in flight makes the order of the replies the
// order of the requests.
void TestGatewayPass::firstStationsAreWrittenFirst() {
    Rig g;
    g.first = QStringList{"PHX"};
    ApiLimits oneAtATime = Rig::QuickLimits();
    oneAtATime.maxInFlight = 1;
    g.run({"SPI", "BOS", "HNL", "PHX"}, oneAtATime);
    QCOMPARE(g.done.value(0), "PHX");
    QCOMPARE(g.done.size(), 4);
    QCOMPARE(g.writtenWhenDone, QList<bool>(4, true));
}

void TestGatewayPass::missingContactIsNamed() {
    Rig g;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^no contact address given"));
    const auto outcomes = g.run({"SPI", "TST"}, Rig::QuickLimits(), "");
    QCOMPARE(StatusName(outcomes[0].status), "written");
    QCOMPARE(g.summary, "written 1, unchanged 0, kept 0, skipped 1 (TST); "
                        "no contact address given (--contact)");
    for (const QByteArray& agent : g.api.userAgents())
        QVERIFY2(agent.endsWith("(no contact given)"), agent.constData());
    g.run({"SPI"});
    QCOMPARE(g.summary, "written 0, unchanged 1, kept 0");
    // The service's administrator is told the line of its settings file instead.
    g.contactSetting = "CONTACT= in /etc/default/cirrovane-gateway";
    QTest::ignoreMessage(QtWarningMsg,
                         "no contact address given (CONTACT= in /etc/default/cirrovane-gateway): "
                         "the weather service asks for one in the User-Agent of every request");
    g.run({"SPI"}, Rig::QuickLimits(), "");
    QCOMPARE(g.summary, "written 0, unchanged 1, kept 0; no contact address given (CONTACT= in "
                        "/etc/default/cirrovane-gateway)");
}

void TestGatewayPass::cachesThatCannotBeWrittenAreNamed() {
    Rig g;
    QFile blocker(g.dir.filePath(".gateway-cache"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^no reply cache: .* is not a folder"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^cannot keep station records"));
    const auto outcomes = g.run({"SPI"});
    QCOMPARE(StatusName(outcomes[0].status), "written");
    QCOMPARE(g.summary, "written 1, unchanged 0, kept 0");
}

void TestGatewayPass::leftoversOfEarlierRunsAreSwept() {
    Rig g;
    const QString cache = g.dir.filePath(".gateway-cache/http");
    QVERIFY(QDir().mkpath(cache + "/prepared"));
    const QString oldFormat = cache + "/3f786850e387550fdab836ed7e6dc881de23001b";
    const QString killed = cache + "/prepared/cache_killed.XXXXXX";
    const QString inFlight = cache + "/prepared/cache_in_flight.XXXXXX"; // another gateway's
    for (const QString& path : {oldFormat, killed, inFlight}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("x") == 1 && f.flush());
        if (path != inFlight)
            QVERIFY(f.setFileTime(kNow.addDays(-30), QFileDevice::FileModificationTime));
    }
    QCOMPARE(StatusName(g.run({"SPI"})[0].status), "written");
    QVERIFY(!QFile::exists(oldFormat));
    QVERIFY(!QFile::exists(killed));
    QVERIFY(QFile::exists(inFlight));
}

// After the stations are narrowed, the reports the gateway wrote for the others go in that
// pass; whatever else stands in the report folder stays, a link or a folder put where a report
// was included.
void TestGatewayPass::reportsNoLongerServedAreRemoved_data() {
    QTest::addColumn<QString>("planted"); // what stands at BOS.DAT once BOS is dropped
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("details");
    QTest::newRow("the gateway's own report")
        << ""
        << "written 0, unchanged 1, kept 0, removed 2 (BOS, PHX)"
        << QStringList{"BOS: report removed, the station is no longer served",
                       "PHX: report removed, the station is no longer served"};
    QTest::newRow("a link put in its place")
        << "link"
        << "written 0, unchanged 1, kept 0, removed 1 (PHX), not removed 1 (BOS)"
        << QStringList{"BOS: report of a station no longer served left in place: it is a "
                       "symbolic link",
                       "PHX: report removed, the station is no longer served"};
    QTest::newRow("a folder put in its place")
        << "folder"
        << "written 0, unchanged 1, kept 0, removed 1 (PHX), not removed 1 (BOS)"
        << QStringList{"BOS: report of a station no longer served left in place: it is not a "
                       "regular file",
                       "PHX: report removed, the station is no longer served"};
}

void TestGatewayPass::reportsNoLongerServedAreRemoved() {
    QFETCH(QString, planted);
    QFETCH(QString, summary);
    QFETCH(QStringList, details);
    Rig g;
    g.run({"SPI", "BOS", "PHX"});
    QCOMPARE(g.summary, "written 3, unchanged 0, kept 0");
    // Others' files: a menu, and a report of a city of the list the gateway never wrote.
    const QString menu = g.dir.filePath("um-weather/gophermap");
    const QString elsewhere = g.dir.filePath("elsewhere.txt");
    WriteBytes(menu, "iWeather\t\terror.host\t1\r\n");
    WriteBytes(g.reportPath("HNL"), "an operator's own report\r\n");
    WriteBytes(elsewhere, "not the gateway's\n");
    if (planted == "link") {
        QVERIFY(QFile::remove(g.reportPath("BOS")));
        QVERIFY(QFile::link(elsewhere, g.reportPath("BOS")));
    } else if (planted == "folder") {
        QVERIFY(QFile::remove(g.reportPath("BOS")));
        QVERIFY(QDir().mkpath(g.reportPath("BOS") + "/inside"));
    }

    const auto outcomes = g.run({"SPI"});
    QCOMPARE(StatusName(outcomes[0].status), "unchanged");
    QCOMPARE(g.summary, summary);
    QCOMPARE(g.details, details);
    QVERIFY(QFile::exists(g.reportPath("SPI")));
    QVERIFY(!QFile::exists(g.reportPath("PHX")));
    QCOMPARE(QFileInfo(g.reportPath("BOS")).isSymLink(), planted == "link");
    QCOMPARE(QFileInfo(g.reportPath("BOS")).isDir(), planted == "folder");
    QCOMPARE(QFileInfo::exists(g.reportPath("BOS")), !planted.isEmpty());
    QCOMPARE(ReadFile(menu), "iWeather\t\terror.host\t1\r\n");
    QCOMPARE(ReadFile(g.reportPath("HNL")), "an operator's own report\r\n");
    QCOMPARE(ReadFile(elsewhere), "not the gateway's\n");

    // Said once: what was not the gateway's is no longer taken for its own.
    g.run({"SPI"});
    QCOMPARE(g.summary, "written 0, unchanged 1, kept 0");
    QCOMPARE(g.details, QStringList());
    QCOMPARE(QFileInfo::exists(g.reportPath("BOS")), !planted.isEmpty());

    // Served again, a station's report is the gateway's again, and goes again when dropped.
    g.run({"SPI", "PHX"});
    QVERIFY(QFile::exists(g.reportPath("PHX")));
    g.run({"SPI"});
    QCOMPARE(g.summary, "written 0, unchanged 1, kept 0, removed 1 (PHX)");
    QVERIFY(!QFile::exists(g.reportPath("PHX")));
}

// One gateway pass after pass: each station's news is a line of its own when it changes, and
// nothing while it stays as it was, an observation that only grows older included.
void TestGatewayPass::journalTellsWhatChanged() {
    QTemporaryDir dir;
    FakeWeatherApi api(kData);
    api.serveStation("KSPI");
    api.serveStation("KBOS", "winter");
    // A real observation of 2022: old at every pass.
    api.serveFile("/stations/KBOS/observations/latest",
                  "real/observationlatest-pynws-KFLL-wmoUnit-2022.json");
    GatewayConfig config;
    config.outDir = dir.path();
    config.api = QUrl(api.baseUrl());
    config.contact = "ops@example.org";
    QStringList unknown;
    config.stations = SelectStations(
        ReadLocations(ReadFile(kData + "/locations.txt").toStdString()),
        ReadStationIds(ReadFile(kData + "/ids.txt")), {"SPI", "BOS", "TST"}, unknown);
    QDateTime now = kNow;
    config.now = [&now] { return now; };
    ApiLimits limits = Rig::QuickLimits();
    limits.maxFresh = 0s; // every pass asks
    config.limits = limits;
    Gateway gateway(std::move(config));
    QSignalSpy finished(&gateway, &Gateway::passFinished);
    auto pass = [&](int minutesLater) {
        now = now.addSecs(minutesLater * 60);
        gateway.startPass();
        if (!finished.wait(20000))
            qWarning("pass did not finish");
        return gateway.details();
    };

    const QStringList first = pass(0);
    QCOMPARE(first.size(), 2);
    QVERIFY2(QRegularExpression("^BOS: observation [0-9]+ h old$").match(first[0]).hasMatch(),
             qPrintable(first[0]));
    QCOMPARE(first[1], "TST: skipped: no station id");
    QCOMPARE(gateway.summary(),
             "written 2, unchanged 0, kept 0, skipped 1 (TST); old observation 1 (BOS)");

    // An hour on: the same old observation, the same station without an id.
    QCOMPARE(pass(60), QStringList());
    QVERIFY2(gateway.summary().endsWith(", skipped 1 (TST); old observation 1 (BOS)"),
             qPrintable(gateway.summary()));

    // The service's own 500 for a zone forecast, each try.
    const QByteArray problem = RealReply("problem-weathergovapi-issue182-zoneforecast-500.json");
    for (int i = 0; i < 3; ++i)
        api.script("/zones/forecast/ILZ051/forecast", {500, problem, {}, false});
    QCOMPARE(pass(10),
             QStringList{"SPI: forecast: HTTP 500 after 3 tries, the last good one kept"});
    for (int i = 0; i < 3; ++i)
        api.script("/zones/forecast/ILZ051/forecast", {500, problem, {}, false});
    QCOMPARE(pass(10), QStringList());
    QCOMPARE(pass(10), QStringList{"SPI: back to normal"});
}

QTEST_GUILESS_MAIN(TestGatewayPass)
#include "test_gateway_pass.moc"
