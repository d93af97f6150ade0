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
        QStringList unknown;
        config.stations =
            SelectStations(ReadLocations(ReadFile(kData + "/locations.txt").toStdString()),
                           ReadStationIds(ReadFile(kData + "/ids.txt")), codes, unknown);
        config.now = [this] { return now; };
        config.limits = limits;
        Gateway gateway(std::move(config));
        QSignalSpy finished(&gateway, &Gateway::passFinished);
        gateway.startPass();
        if (!finished.wait(20000))
            qWarning("pass did not finish");
        requests = gateway.api().requestsSent();
        bytes = gateway.api().bytesRead();
        summary = gateway.summary();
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
    QDateTime now = kNow; // the passes' clock
    quint64 requests = 0;
    quint64 bytes = 0;
    QString summary;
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
    void missingTemperatureKeepsTheOldReport();
    void failures_data();
    void failures();
    void warningsWaitForNoPart_data();
    void warningsWaitForNoPart();
    void retryAfterIsHonoured();
    void secondPassReadsLittle();
    void politeToTheService();
    void missingContactIsNamed();
    void cachesThatCannotBeWrittenAreNamed();
    void leftoversOfEarlierRunsAreSwept();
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
    QVERIFY2(g.summary.startsWith("written 1, unchanged 0, kept 0; BOS: observation "),
             qPrintable(g.summary));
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
// refused with the reason, the report of the pass before kept, and the pass fails.
void TestGatewayPass::wrongKindOfReplyKeepsTheReport_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason");
    const QString forecast = "/zones/forecast/ILZ051/forecast";
    const QString alerts = "/alerts/active?area=IL";
    QTest::newRow("a problem report")
        << forecast << RealReply("problem-weathergovapi-issue182-zoneforecast-500.json")
        << "forecast: the service sent a problem report (\"Unexpected Problem\")";
    QTest::newRow("an hourly forecast") << forecast << RealReply("gridhourly-pynws-TAE-2019.json")
                                        << "forecast: not a zone forecast (period 1 has no name)";
    QTest::newRow("a gridpoint forecast without its issue time")
        << forecast << RealReply("gridforecast-nwscpp-TOP-2026.json")
        << "forecast: not a zone forecast (no readable issue time)";
    QTest::newRow("periods not a list")
        << forecast << NotAList(ReadFile(kData + "/forecast-14.json"), "periods")
        << "forecast: not a zone forecast (no list of periods)";
    // MAZ015's, served for Springfield's zone: long over at the pass of 2026.
    QTest::newRow("a forecast whose every period is over")
        << forecast << RealReply("zoneforecast-pace-calculator-MAZ015.json")
        << "forecast: every period is over (issued 2024-02-29 15:00)";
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
    QCOMPARE(StatusName(outcomes[0].status), "kept");
    QCOMPARE(outcomes[0].reason, reason);
    QVERIFY(g.anyKept);
    QCOMPARE(g.report("SPI"), good);
}

// However old the latest observation, it is written under its own time, and the summary names
// it when more than two hours old; one from the future is refused.
void TestGatewayPass::oldObservationsAreWrittenAndNamed_data() {
    QTest::addColumn<qint64>("passAfterObservation"); // seconds
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("summary");
    const qint64 hour = 3600;
    QTest::newRow("6 minutes") << qint64(360) << "written"
                               << "written 1, unchanged 0, kept 0";
    QTest::newRow("2 hours") << 2 * hour << "written"
                             << "written 1, unchanged 0, kept 0";
    QTest::newRow("83 hours") << 83 * hour + 360 << "written"
                              << "written 1, unchanged 0, kept 0; SPI: observation 83 h old";
    QTest::newRow("5 minutes in the future") << qint64(-300) << "written"
                                             << "written 1, unchanged 0, kept 0";
    QTest::newRow("14 minutes in the future")
        << qint64(-14 * 60) << "kept"
        << "written 0, unchanged 0, kept 1 (SPI: observation: dated in the future "
           "(2026-12-24T20:54:00Z))";
}

void TestGatewayPass::oldObservationsAreWrittenAndNamed() {
    QFETCH(qint64, passAfterObservation);
    QFETCH(QString, status);
    QFETCH(QString, summary);
    Rig g;
    g.now =
        QDateTime::fromString("2026-12-24T20:54:00Z", Qt::ISODate).addSecs(passAfterObservation);
    const auto outcomes = g.run({"SPI"});
    QCOMPARE(StatusName(outcomes[0].status), status.toLatin1().constData());
    QCOMPARE(g.summary, summary);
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

void TestGatewayPass::missingTemperatureKeepsTheOldReport() {
    Rig g;
    QDir().mkpath(g.dir.filePath("um-weather"));
    QFile old(g.reportPath("ANC"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old report\r\n");
    old.close();
    const auto outcomes = g.run({"ANC", "TST", "SPI"});
    QCOMPARE(StatusName(outcomes[0].status), "kept");
    QCOMPARE(outcomes[0].reason,
             "no temperature in the latest observation or the two hours before it");
    QCOMPARE(StatusName(outcomes[1].status), "skipped");
    QCOMPARE(outcomes[1].reason, "no station id");
    QCOMPARE(StatusName(outcomes[2].status), "written");
    QCOMPARE(g.report("ANC"), QByteArray("old report\r\n"));
    QVERIFY(!QFile::exists(g.reportPath("TST")));
    QVERIFY(PassSummary(outcomes).startsWith(
        "written 1, unchanged 0, kept 1 (ANC: no temperature in the latest observation or the two "
        "hours before it), skipped 1"));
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
    QTest::newRow("500 three times") << obs << QList<int>{500, 500, 500} << none << "kept"
                                     << "observation: HTTP 500 after 3 tries";
    QTest::newRow("malformed once")
        << "/zones/forecast/ILZ051/forecast" << QList<int>{0} << none << "written"
        << "";
    QTest::newRow("malformed three times") << obs << QList<int>{0, 0, 0} << none << "kept"
                                           << "observation: malformed JSON after 3 tries";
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
        << "kept"
        << "observation: no readable time";
    QTest::newRow("a reading in a unit the gateway does not know")
        << obs << QList<int>{200}
        << QByteArray(R"({"properties": {"timestamp": "2026-12-24T20:54:00+00:00",)"
                      R"( "temperature": {"unitCode": "wmoUnit:K", "value": 269.3}}})")
        << "kept"
        << "observation: temperature in unknown unit wmoUnit:K";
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
    QCOMPARE(outcomes[0].reason, reason);
    QCOMPARE(StatusName(outcomes[1].status), "written");
    QCOMPARE(QFile::exists(g.reportPath("SPI")), status == "written");
}

void TestGatewayPass::warningsWaitForNoPart_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<FakeWeatherApi::Reply>("reply"); // three times: the retries too
    QTest::addColumn<QString>("note");
    const QString obs = "/stations/KSPI/observations/latest";
    const QString forecast = "/zones/forecast/ILZ051/forecast";
    QTest::newRow("the forecast answers 500")
        << forecast << FakeWeatherApi::Reply{500, "{}", {}, false}
        << "forecast: HTTP 500 after 3 tries, the last good one kept";
    QJsonObject emptied = QJsonDocument::fromJson(ReadFile(kData + "/forecast-14.json")).object();
    QJsonObject p = emptied["properties"].toObject();
    QJsonArray periods = p["periods"].toArray();
    QJsonObject second = periods[1].toObject();
    second["detailedForecast"] = "";
    periods[1] = second;
    p["periods"] = periods;
    emptied["properties"] = p;
    QTest::newRow("a forecast period without text")
        << forecast << FakeWeatherApi::Reply{200, QJsonDocument(emptied).toJson(), {}, false}
        << "forecast: not a zone forecast (period 2 has no text), the last good one kept";
    QTest::newRow("the observation answers 503")
        << obs << FakeWeatherApi::Reply{503, "{}", {}, false}
        << "observation: HTTP 503 after 3 tries, the last good one kept";
    QTest::newRow("an observation in an unknown unit")
        << obs
        << FakeWeatherApi::Reply{200,
                                 R"({"properties": {"timestamp": "2026-12-24T21:54:00+00:00",)"
                                 R"( "temperature": {"unitCode": "wmoUnit:K", "value": 1}}})",
                                 {},
                                 false}
        << "observation: temperature in unknown unit wmoUnit:K, the last good one kept";
}

// One gateway, two passes: between them a warning is issued and one part fails. The report is
// written with the new warning and the failed part's reading of the first pass.
void TestGatewayPass::warningsWaitForNoPart() {
    QFETCH(QString, target);
    QFETCH(FakeWeatherApi::Reply, reply);
    QFETCH(QString, note);
    QTemporaryDir dir;
    FakeWeatherApi api(kData);
    api.serveStation("KSPI");
    GatewayConfig config;
    config.outDir = dir.path();
    config.api = QUrl(api.baseUrl());
    config.contact = "ops@example.org";
    QStringList unknown;
    config.stations =
        SelectStations(ReadLocations(ReadFile(kData + "/locations.txt").toStdString()),
                       ReadStationIds(ReadFile(kData + "/ids.txt")), {"SPI"}, unknown);
    QDateTime now = kNow;
    config.now = [&now] { return now; };
    ApiLimits limits = Rig::QuickLimits();
    limits.maxFresh = 0s; // every pass asks
    config.limits = limits;
    Gateway gateway(std::move(config));
    QSignalSpy finished(&gateway, &Gateway::passFinished);
    gateway.startPass();
    QVERIFY(finished.wait(20000));
    QCOMPARE(StatusName(gateway.outcomes()[0].status), "written");
    const QByteArray first = ReadFile(dir.filePath("um-weather/SPI.DAT"));
    QVERIFY(!ReadCurrentConditions(first.toStdString()).HasStatement);

    api.serveStation("KSPI", "special");
    for (int i = 0; i < 3; ++i)
        api.script(target, reply);
    now = now.addSecs(600);
    gateway.startPass();
    QVERIFY(finished.wait(20000));
    const StationOutcome outcome = gateway.outcomes()[0];
    QCOMPARE(StatusName(outcome.status), "written");
    QCOMPARE(outcome.note, note);
    QVERIFY2(gateway.summary().contains("SPI: " + note), qPrintable(gateway.summary()));
    const std::string second = ReadFile(dir.filePath("um-weather/SPI.DAT")).toStdString();
    const CurrentConditions cc = ReadCurrentConditions(second);
    QVERIFY(cc.HasStatement);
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
    QCOMPARE(outcomes[0].reason, "forecast: HTTP 503, asked to wait 7200 s");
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
    QCOMPARE(g.api.maxInFlight(), 4);
    QVERIFY(!g.api.userAgents().isEmpty());
    for (const QByteArray& agent : g.api.userAgents())
        QVERIFY(agent.contains("Cirrovane") && agent.contains("ops@example.org"));
}

void TestGatewayPass::missingContactIsNamed() {
    Rig g;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^no contact address given"));
    const auto outcomes = g.run({"SPI", "TST"}, Rig::QuickLimits(), "");
    QCOMPARE(StatusName(outcomes[0].status), "written");
    QCOMPARE(g.summary, "written 1, unchanged 0, kept 0, skipped 1 (TST: no station id); "
                        "no contact address given (--contact)");
    for (const QByteArray& agent : g.api.userAgents())
        QVERIFY2(agent.endsWith("(no contact given)"), agent.constData());
    g.run({"SPI"});
    QCOMPARE(g.summary, "written 0, unchanged 1, kept 0");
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

QTEST_GUILESS_MAIN(TestGatewayPass)
#include "test_gateway_pass.moc"
