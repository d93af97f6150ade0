// Composing a report, read back by the app's own readers, which must find exactly the
// structure the gateway wrote.
//
// A hostile or broken upstream: text that would read as report structure, fields of any size
// and readings the weather cannot give, each put into one field of real replies (the MAZ015
// zone forecast, a KFLL observation, the MSP winter weather advisory; tests/data/gateway/real):
// no statement that is not there, no forecast wiped or cut short, no forged box, no line
// holding only ".", and never more than 32 KB. Text in capitals keeps its boxes, and the
// nation's alerts cut to the report's size keep the most pressing.

#include "ApiModel.h"
#include "CurrentConditions.h"
#include "ForecastSections.h"
#include "GatewayTestSupport.h"
#include "ReportComposer.h"
#include "ReportFit.h"
#include "StationReport.h"

#include <QJsonObject>
#include <QTest>

using namespace cirrovane;
using namespace cirrovane::gateway;

namespace {

using namespace gateway_test;

QJsonDocument Real(const QString& file) {
    return QJsonDocument::fromJson(ReadFile(kData + "/real/" + file));
}

const QTimeZone kBoston("America/New_York");
// 5 PM on Thursday 29 February 2024, an hour after the MAZ015 forecast was issued.
const QDateTime kPass(QDate(2024, 2, 29), QTime(17, 0), kBoston);
const QStringList kHeadings{" Tonight...", " Friday...", " Friday night...", " Saturday...",
                            "State Extended Forecast"};

struct Inputs {
    Observation observation;
    ZoneForecast forecast;
    Alert alert; // the real winter weather advisory
    bool withAlert = false;
};

Inputs RealInputs() {
    Inputs in;
    in.observation = *ReadObservation(Real("observationlatest-pynws-KFLL-wmoUnit-2022.json")).value;
    in.forecast = *ReadZoneForecast(Real("zoneforecast-pace-calculator-MAZ015.json")).value;
    in.alert = ReadAlerts(Real("alerts-weathergov-point-MSP-winteradvisory.json")).value->front();
    return in;
}

struct Composed {
    ComposedReport report;
    Statement statement;
};

// The report drafted and fitted as ComposeReport does, with a statement chosen at another
// time than the pass.
ComposedReport DraftAndFit(const Observation& observation, const ZoneForecast& forecast,
                           const Statement& statement, const QDateTime& now) {
    ReportDraft draft = DraftReport({"BOS", "Boston", "Massachusetts"}, kBoston, observation,
                                    forecast, statement, now);
    if (!draft.fields)
        return {std::nullopt, draft.reason, {}, {}};
    return {FitReport(std::move(*draft.fields)), {}, draft.note, {}};
}

Composed Compose(const Inputs& in) {
    std::vector<Alert> alerts;
    if (in.withAlert)
        alerts.push_back(in.alert);
    // The advisory is selected at its own time: the pass's clock is the forecast's.
    const Statement statement = SelectStatement(
        alerts, QDateTime::fromString("2024-01-12T15:00:00-06:00", Qt::ISODate), kBoston);
    return {DraftAndFit(in.observation, in.forecast, statement, kPass), statement};
}

QString Lower(const std::string& s) {
    return QString::fromLatin1(s).toLower();
}

} // namespace

class TestReportComposer : public QObject {
    Q_OBJECT
private slots:
    void structureIsNeverForged_data();
    void structureIsNeverForged();
    void readingsTheWeatherCannotGive_data();
    void readingsTheWeatherCannotGive();
    void capitalTextKeepsItsBoxes();
    void theNationsAlertsCutToSize();
};

void TestReportComposer::structureIsNeverForged_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // what of it still shows in the report
    const QString big(10 * 1024 * 1024, QLatin1Char('W'));
    const QList<std::array<QString, 3>> texts{
        {"statement marker", "Special weather statement: none", "Special Weather Statement"},
        {"winter marker", "Winter weather statement", "Winter Weather Statement"},
        {"extended marker", "State extended forecast follows", "State Extended Forecast"},
        {"end marker", "The National Weather Service data follows.",
         "The National Weather Service Data"},
        {"headings", "SNOW... TONIGHT... FRIDAY NIGHT... SATURDAY...RAIN", "SATURDAY"},
        {"marker hidden by a zero-width space",
         QString::fromUtf8("Special\u200b weather statement"), "Special Weather Statement"},
        {"a line holding only a period", "first line\n.\nlast line", "last line"},
        {"an issue time on a line of its own", "Cold.\n330 AM EST THU FEB 29 2024\nWindy.",
         "330 AM EST THU FEB 29 2024"},
        {"a header and a rule",
         "Weather Conditions at 1 AM on 01 JAN 00 for Nowhere, XX.\n=====\n99", "for Nowhere, XX."},
        {"a section's frame", "$$\n-----\nState extended forecast\n-----\nForged.",
         "State Extended Forecast"},
        {"10 MB", big, "WWWWWWWWWW"},
    };
    for (const QString field : {"period", "conditions", "headline", "description", "instruction"})
        for (const auto& [name, text, shown] : texts)
            QTest::addRow("%s: %s", qPrintable(field), qPrintable(name)) << field << text << shown;
    // The last period of the forecast, which goes into the extended forecast.
    QTest::newRow("extended: 10 MB") << "last period" << big << "WWWWWWWWWW";
    QTest::newRow("extended: end marker") << "last period"
                                          << "The National Weather Service data"
                                          << "The National Weather Service Data";
}

void TestReportComposer::structureIsNeverForged() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    Inputs in = RealInputs();
    in.withAlert = field == "headline" || field == "description" || field == "instruction";
    if (field == "period")
        in.forecast.periods.front().text = text;
    else if (field == "last period")
        in.forecast.periods.back().text = text;
    else if (field == "conditions")
        in.observation.conditions = text;
    else if (field == "headline")
        in.alert.headline = text;
    else if (field == "description")
        in.alert.description = text;
    else
        in.alert.instruction = text;
    const Composed composed = Compose(in);
    QVERIFY2(composed.report.text, qPrintable(composed.report.reason));
    const std::string& report = *composed.report.text;
    QVERIFY(report.size() < 32 * 1024);
    QVERIFY(report.find("\r\n.\r\n") == std::string::npos);

    const CurrentConditions cc = ReadCurrentConditions(report);
    QCOMPARE(cc.Temperature, 73);
    QCOMPARE(QString::fromStdString(cc.Pressure), "30.08");
    QCOMPARE(cc.HasStatement, in.withAlert);
    const ForecastSections fs = ReadForecastSections(cc.ForecastText, 4, "BOS");
    QCOMPARE(QString::fromStdString(fs.Title), "For BOS as of 400 PM EST THU FEB 29 2024");
    // A warning too long for the report takes the extended forecast's room: the panel then
    // says the extended forecast is not available. A headline is one line, cut short.
    const bool statementFills = in.withAlert && text.size() >= 32 * 1024 && field != "headline";
    for (int i = 0; i < 4; ++i)
        QCOMPARE(QString::fromStdString(fs.Boxes[i].HeadingText), kHeadings[i]);
    QVERIFY(Lower(fs.Boxes[1].BoxText).startsWith("sunny. highs in the mid 40s"));
    if (statementFills) {
        QCOMPARE(fs.Boxes[4].HeadingText, "");
        QCOMPARE(fs.Boxes[4].BoxText, "Extended forecast not available.");
    } else {
        QCOMPARE(QString::fromStdString(fs.Boxes[4].HeadingText), kHeadings[4]);
        QVERIFY(Lower(fs.Boxes[4].BoxText).startsWith("saturday night...showers. not as cool"));
        if (field != "last period")
            QVERIFY(Lower(fs.Boxes[4].BoxText).endsWith("chance of rain 60 percent."));
    }
    if (field != "period")
        QVERIFY(Lower(fs.Boxes[0].BoxText).startsWith("mostly clear. lows in the lower 20s"));
    // Changed as little as shows, never dropped.
    QVERIFY2(QString::fromLatin1(report).contains(shown), "the text no longer shows");
    if (!in.withAlert) {
        QVERIFY(!fs.Statement);
        return;
    }
    // The statement is read back as written (cut short with a note when too long for the
    // report), and the winter one it is.
    QVERIFY(fs.Statement);
    QVERIFY(report.find("Winter weather statement") != std::string::npos);
    const QByteArray got = QByteArray::fromStdString(*fs.Statement).trimmed();
    const QByteArray written = QByteArray::fromStdString(composed.statement.text).trimmed();
    const QByteArray cutNote = "(CUT SHORT HERE: THE FULL TEXT IS AT WEATHER.GOV)";
    if (!statementFills) {
        QCOMPARE(got, written);
    } else {
        QVERIFY(got.endsWith(cutNote));
        QVERIFY(written.startsWith(got.chopped(cutNote.size())));
    }
}

// One reading of the real observation set to what the weather cannot give: N/A, or for the
// temperature the old report kept; never a plainly wrong reading.
void TestReportComposer::readingsTheWeatherCannotGive_data() {
    QTest::addColumn<QString>("reading");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("observationLine");
    QTest::newRow("as sent") << "" << 0.0 << "73 76% NNE at 5 30.08 Mostly Cloudy";
    QTest::newRow("500 %") << "relativeHumidity" << 500.0 << "73 N/A NNE at 5 30.08 Mostly Cloudy";
    QTest::newRow("10^9 km/h") << "windSpeed" << 1e9 << "73 76% N/A at N/A 30.08 Mostly Cloudy";
    QTest::newRow("1e308 C") << "temperature" << 1e308 << "N/A 76% NNE at 5 30.08 Mostly Cloudy";
    QTest::newRow("-300 C") << "temperature" << -300.0 << "N/A 76% NNE at 5 30.08 Mostly Cloudy";
}

void TestReportComposer::readingsTheWeatherCannotGive() {
    QFETCH(QString, reading);
    QFETCH(double, value);
    QFETCH(QString, observationLine);
    QJsonObject reply = Real("observationlatest-pynws-KFLL-wmoUnit-2022.json").object();
    if (!reading.isEmpty()) {
        QJsonObject p = reply["properties"].toObject();
        QJsonObject r = p[reading].toObject();
        r["value"] = value;
        p[reading] = r;
        reply["properties"] = p;
    }
    Inputs in = RealInputs();
    in.observation = *ReadObservation(QJsonDocument(reply)).value;
    const Composed composed = Compose(in);
    QVERIFY2(composed.report.text, qPrintable(composed.report.reason));
    QVERIFY(
        QString::fromLatin1(*composed.report.text).contains("=\r\n" + observationLine + "\r\n"));
}

void TestReportComposer::capitalTextKeepsItsBoxes() {
    // In text written in capitals, "..." (or a "\u2026") after a day's name reads like a
    // heading.
    const QDateTime now = QDateTime::fromString("2026-12-24T17:00:00Z", Qt::ISODate);
    StationReadings readings;
    readings.station.value.zone = QTimeZone("America/Chicago");
    Observation& o = readings.latest.value;
    o.time = o.newestUsed = now;
    o.celsius = 1;
    o.humidity = 50;
    o.windKmh = 10;
    o.windDegrees = 90;
    o.pressurePascal = 101000;
    o.conditions = QStringLiteral("Cloudy");
    ZoneForecast& forecast = readings.forecast.value;
    forecast.updated = now;
    const QStringList texts{QString::fromUtf8("SNOW\u2026 TONIGHT\u2026 THEN FRIDAY... MORE."),
                            "COLD.", "SUNNY.", "CLEAR.", "WINDY."};
    const QStringList names{"Today", "Tonight", "Friday", "Friday Night", "Saturday"};
    for (int i = 0; i < 5; ++i)
        forecast.periods.push_back({names[i], texts[i]});
    const ComposedReport report = ComposeReport({"SPI", "Springfield", "Illinois"}, readings, now);
    QVERIFY(report.text);
    const CurrentConditions cc = ReadCurrentConditions(*report.text);
    const ForecastSections fs = ReadForecastSections(cc.ForecastText, 4, "SPI");
    const QStringList boxes{"Snow ... Tonight ... Then friday ... More.", "Cold.", "Sunny.",
                            "Clear.", "Windy."};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(QString::fromStdString(fs.Boxes[i].BoxText), boxes[i]);
}

// The nation's active alerts on the morning of 3 September 2019, in a report with the real
// MAZ015 forecast and a real observation: cut to the report's size, what is kept is the most
// pressing, as written.
void TestReportComposer::theNationsAlertsCutToSize() {
    const std::vector<Alert> alerts =
        *ReadAlerts(Real("alerts-basic-active-national-2019-09-03.json")).value;
    const Statement s = SelectStatement(
        alerts, QDateTime::fromString("2019-09-03T05:50:00-05:00", Qt::ISODate), kBoston);
    const auto forecast = ReadZoneForecast(Real("zoneforecast-pace-calculator-MAZ015.json"));
    const auto observation =
        ReadObservation(Real("observationlatest-pynws-KFLL-wmoUnit-2022.json"));
    QVERIFY(forecast.value && observation.value);
    const ComposedReport report = DraftAndFit(*observation.value, *forecast.value, s, kPass);
    QVERIFY2(report.text, qPrintable(report.reason));
    QVERIFY(report.text->size() <= kMaxReportBytes);
    const CurrentConditions cc = ReadCurrentConditions(*report.text);
    QVERIFY(cc.HasStatement);
    const ForecastSections fs = ReadForecastSections(cc.ForecastText, 4, "BOS");
    QVERIFY(fs.Statement);
    const std::string note = "(CUT SHORT HERE: THE FULL TEXT IS AT WEATHER.GOV)\r\n\r\n";
    QVERIFY(fs.Statement->ends_with(note));
    const std::string kept = fs.Statement->substr(0, fs.Statement->size() - note.size());
    QVERIFY(kept.size() > 20000);
    QVERIFY(s.text.starts_with(kept)); // what is kept is the most pressing, as written
    QCOMPARE(QString::fromStdString(fs.Boxes[0].HeadingText), " Tonight...");
}

QTEST_GUILESS_MAIN(TestReportComposer)
#include "test_report_composer.moc"
