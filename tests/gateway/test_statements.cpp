// Every warning reaches the user: the active alerts the service really sent (tests/data/gateway/
// real) become the statement section, most pressing first, those expired or not for the
// public left out, each read back by the app as the alert it is. That a report cut to its size
// keeps the most pressing is the composer's (test_report_composer).

#include "ApiModel.h"
#include "GatewayTestSupport.h"
#include "StatementAlerts.h"
#include "Statements.h"
#include "StationAlerts.h"
#include "StationReport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using cirrovane::ReadStatementAlerts;
using cirrovane::StatementKind;
using namespace cirrovane::gateway;

namespace {

using namespace gateway_test;

std::vector<Alert> Alerts(const QJsonDocument& reply) {
    const Parsed<std::vector<Alert>> parsed = ReadAlerts(reply);
    if (!parsed.value)
        qWarning("alerts refused: %s", qPrintable(parsed.refusal));
    return parsed.value.value_or(std::vector<Alert>{});
}

QJsonDocument Real(const QString& file) {
    return QJsonDocument::fromJson(ReadFile(kData + "/real/" + file));
}

const QTimeZone kChicago("America/Chicago");

QDateTime At(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Where an alert's headline is written, long ones wrapped at a space.
std::size_t Where(const Statement& s, const Alert& a) {
    QByteArray flat = QByteArray::fromStdString(s.text);
    flat.replace("\r\n", " ");
    return static_cast<std::size_t>(flat.indexOf(a.headline.toLatin1()));
}

// The statement's alerts by the events their headlines name, in the order written.
QStringList EventsWritten(const Statement& s, const std::vector<Alert>& alerts) {
    std::vector<std::pair<std::size_t, QString>> found;
    for (const Alert& a : alerts) {
        const std::size_t at = Where(s, a);
        if (at != std::string::npos)
            found.emplace_back(at, a.event);
    }
    std::sort(found.begin(), found.end());
    QStringList events;
    for (const auto& [at, event] : found)
        events << event;
    return events;
}

const char* KindName(StatementKind kind) {
    switch (kind) {
    case StatementKind::Special:
        return "special";
    case StatementKind::Winter:
        return "winter";
    case StatementKind::None:
        break;
    }
    return "none";
}

} // namespace

class TestStatements : public QObject {
    Q_OBJECT
private slots:
    void realAlertsInForce_data();
    void realAlertsInForce();
    void descriptionAndInstructionApart();
    void theNationsAlertsMostPressingFirst();
    void aWatchUpdatedAndCancelled_data();
    void aWatchUpdatedAndCancelled();
    void anAlertWithoutText();
    void theAppReadsEachAlertBack();
    void serviceTextNeverOpensAnAlert();
};

void TestStatements::realAlertsInForce_data() {
    QTest::addColumn<QJsonDocument>("reply");
    QTest::addColumn<QDateTime>("pass");
    QTest::addColumn<QStringList>("events"); // as written, in order
    QTest::addColumn<QString>("kind");
    const QJsonDocument heat = Real("alerts-nwsalerts-point-AZ-heat-aq.json");
    // Listed air quality first; the heat warning is the severe one.
    QTest::newRow("severe before unknown")
        << heat << At("2024-07-18T13:00:00-07:00")
        << QStringList{"Excessive Heat Warning", "Air Quality Alert"} << "special";
    // The warning's message expires at 3 AM on the 19th, its event ends at 8 PM on the 20th.
    QTest::newRow("the warning's message expired, its event goes on")
        << heat << At("2024-07-19T04:00:00-07:00")
        << QStringList{"Excessive Heat Warning", "Air Quality Alert"} << "special";
    QTest::newRow("the advisory expired, the warning goes on")
        << heat << At("2024-07-19T22:00:00-07:00") << QStringList{"Excessive Heat Warning"}
        << "special";
    QTest::newRow("all over") << heat << At("2024-07-20T20:01:00-07:00") << QStringList{} << "none";
    const QJsonDocument flood = Real("alerts-pynws-ORZ004-floodwatch.json");
    QTest::newRow("a flood watch is no winter alert")
        << flood << At("2019-12-20T14:00:00-08:00") << QStringList{"Flood Watch"} << "special";
    QJsonArray features = flood["features"].toArray();
    QJsonObject feature = features[0].toObject();
    QJsonObject properties = feature["properties"].toObject();
    properties["status"] = "Test"; // no real test message was found: the real one, relabelled
    feature["properties"] = properties;
    features[0] = feature;
    QJsonObject test = flood.object();
    test["features"] = features;
    QTest::newRow("a test message")
        << QJsonDocument(test) << At("2019-12-20T14:00:00-08:00") << QStringList{} << "none";
    QTest::newRow("winter") << Real("alerts-weathergov-point-MSP-winteradvisory.json")
                            << At("2024-01-12T15:00:00-06:00")
                            << QStringList{"Winter Weather Advisory"} << "winter";
    // Alike but for their onsets: at 10 PM the one under way since 11:54 comes before the one
    // that begins at 23:04, though the service lists the later first.
    const QJsonDocument sps = Real("alerts-cdtwx-point-NM-sps-2017.json");
    QTest::newRow("the older shape, by onset")
        << sps << At("2017-12-05T22:00:00Z")
        << QStringList{"Special Weather Statement", "Special Weather Statement"} << "special";
    // As recorded, just after the second was sent: the first had expired at 23:00.
    QTest::newRow("still listed, but expired")
        << sps << At("2017-12-05T23:05:00Z") << QStringList{"Special Weather Statement"}
        << "special";
}

void TestStatements::realAlertsInForce() {
    QFETCH(QJsonDocument, reply);
    QFETCH(QDateTime, pass);
    QFETCH(QStringList, events);
    QFETCH(QString, kind);
    const std::vector<Alert> alerts = Alerts(reply);
    const Statement s = SelectStatement(alerts, pass, kChicago);
    QCOMPARE(KindName(s.kind), kind.toLatin1().constData());
    QCOMPARE(EventsWritten(s, alerts), events);
    QCOMPARE(s.text.empty(), events.isEmpty());
    if (QTest::currentDataTag() == QByteArray("the older shape, by onset"))
        QVERIFY(s.text.find("4:54AM") < s.text.find("4:04PM"));
    if (QTest::currentDataTag() == QByteArray("still listed, but expired"))
        QVERIFY(s.text.find("4:54AM") == std::string::npos);
}

void TestStatements::descriptionAndInstructionApart() {
    const std::vector<Alert> alerts =
        Alerts(Real("alerts-weathergov-point-MSP-winteradvisory.json"));
    const Statement s = SelectStatement(alerts, At("2024-01-12T15:00:00-06:00"), kChicago);
    const std::size_t instruction = s.text.find("Slow down and use caution");
    QVERIFY(instruction != std::string::npos);
    QVERIFY(s.text.substr(0, instruction).ends_with("\r\n\r\nWhat to do: "));
    QVERIFY(s.text.starts_with("ALERT: Winter Weather Advisory (moderate) until "));
    QVERIFY(s.text.find("\r\nWinter Weather Advisory issued January 12 at 2:05PM CST") !=
            std::string::npos);
    QVERIFY(s.text.ends_with("\r\n\r\n"));
}

// The nation's active alerts on the morning of 3 September 2019: every one in force is
// written, none after a less pressing one.
void TestStatements::theNationsAlertsMostPressingFirst() {
    const std::vector<Alert> alerts = Alerts(Real("alerts-basic-active-national-2019-09-03.json"));
    QCOMPARE(alerts.size(), 284u);
    const QDateTime pass = At("2019-09-03T05:50:00-05:00");
    const Statement s = SelectStatement(alerts, pass, kChicago);
    QCOMPARE(KindName(s.kind), "special");

    const QStringList severities{"Extreme", "Severe", "Moderate", "Minor"};
    const QStringList urgencies{"Immediate", "Expected", "Future", "Past"};
    auto rank = [&](const Alert& a) {
        const auto of = [](const QStringList& order, const QString& v) {
            return order.contains(v) ? order.indexOf(v) : order.size();
        };
        const QDateTime begins = a.onset.isValid() && a.onset > pass ? a.onset : pass;
        return std::tuple(of(severities, a.severity), of(urgencies, a.urgency),
                          begins.toSecsSinceEpoch());
    };
    // The rank is the order of pressing: severity, urgency, then when the event begins.
    // Alerts for several zones share a headline: in a text written most pressing first, the
    // n-th time a headline is written is its n-th alert by rank.
    using Rank = decltype(rank(alerts.front()));
    QByteArray flat = QByteArray::fromStdString(s.text);
    flat.replace("\r\n", " ");
    std::map<QString, std::vector<Rank>> byHeadline;
    for (const Alert& a : alerts)
        if (const QDateTime over = a.ends.isValid() ? a.ends : a.expires;
            !(over.isValid() && over < pass))
            byHeadline[a.headline].push_back(rank(a));
    std::vector<std::pair<Rank, qsizetype>> written;
    for (auto& [headline, ranks] : byHeadline) {
        std::stable_sort(ranks.begin(), ranks.end());
        qsizetype at = -1;
        for (const Rank& r : ranks) {
            at = flat.indexOf(headline.toLatin1(), at + 1);
            QVERIFY2(at >= 0, qPrintable(headline)); // every alert in force is written
            written.emplace_back(r, at);
        }
    }
    // All 284: thirteen messages had expired, but the events they tell of go on.
    QCOMPARE(written.size(), 284u);
    for (const auto& [rankA, atA] : written)
        for (const auto& [rankB, atB] : written)
            if (rankA < rankB)
                QVERIFY(atA < atB);
    QVERIFY(s.text.starts_with("ALERT: Hurricane Warning (extreme, immediate) until "));
}

// Tornado Watch 641 of 25 November 2025 as the service listed it (NWS Mobile AL): the watch
// for eleven counties (12:06 PM), its Update for seven of them (4:20 PM, naming the watch in
// its references), and a Cancel for Washington County alone (4:54 PM, naming both). As
// recorded, after 5:57 PM, the service names a later message that replaces the watch and its
// Update. "before the replacement" is the list as it stood before: the same reply with the
// `replacedBy` of both taken out, the one field changed here. Each row is the statement of a
// station in one county at 5 PM.
void TestStatements::aWatchUpdatedAndCancelled_data() {
    QTest::addColumn<QJsonDocument>("reply");
    QTest::addColumn<QString>("county");
    QTest::addColumn<QString>("written"); // the start of the headline written; empty: none
    const QJsonDocument recorded =
        Real("alerts-projectarcus-MOB-tornadowatch641-alert-update-cancel.json");
    QJsonArray features = recorded["features"].toArray();
    for (QJsonValueRef feature : features) {
        QJsonObject f = feature.toObject();
        QJsonObject p = f["properties"].toObject();
        p.remove("replacedBy");
        f["properties"] = p;
        feature = f;
    }
    QJsonObject before = recorded.object();
    before["features"] = features;
    const QString update = "Tornado Watch issued November 25 at 4:20PM";
    QTest::newRow("as recorded: replaced by a message not listed")
        << recorded << "ALC013" << QString();
    QTest::newRow("the Update in place of the watch, once")
        << QJsonDocument(before) << "ALC013" << update;
    QTest::newRow("the Cancel's county: nothing, and no all-clear")
        << QJsonDocument(before) << "ALC129" << QString();
    QTest::newRow("a county the Update left out") << QJsonDocument(before) << "ALC023" << QString();
    // The service lists a message twice at times: the list and itself again.
    QJsonArray twice = features;
    for (const QJsonValue& feature : features)
        twice.append(feature);
    before["features"] = twice;
    QTest::newRow("listed twice, written once") << QJsonDocument(before) << "ALC013" << update;
}

void TestStatements::aWatchUpdatedAndCancelled() {
    QFETCH(QJsonDocument, reply);
    QFETCH(QString, county);
    QFETCH(QString, written);
    StationInfo station;
    station.zone = kChicago;
    station.county = county;
    const std::vector<Alert> alerts = StationAlerts(Alerts(reply), station);
    const Statement s = SelectStatement(alerts, At("2025-11-25T17:00:00-06:00"), kChicago);
    // The headline follows the alert's opening line.
    const std::size_t headline = s.text.empty() ? 0 : s.text.find("\r\n") + 2;
    QCOMPARE(QString::fromLatin1(s.text.substr(headline, written.size())), written);
    QCOMPARE(s.kind, written.isEmpty() ? StatementKind::None : StatementKind::Special);
    QVERIFY(s.text.find("cancelled") == std::string::npos);
    if (!written.isEmpty()) {
        QCOMPARE(QString::fromLatin1(s.text).count("Tornado Watch issued"), 1);
        QVERIFY(s.text.find("REMAINS VALID") != std::string::npos);
    }
}

// The service sends the event always, a headline and a description mostly: without them the
// section still says what is in force and until when (the real Dense Fog Advisory Update of
// the same list, its headline and description taken out here).
void TestStatements::anAlertWithoutText() {
    const QJsonDocument recorded =
        Real("alerts-projectarcus-MOB-tornadowatch641-alert-update-cancel.json");
    std::vector<Alert> alerts;
    for (const Alert& a : Alerts(recorded))
        if (a.event == "Dense Fog Advisory" && a.messageType == "Update" && !a.replaced &&
            a.ends.date() == QDate(2025, 11, 24))
            alerts.push_back(a);
    QCOMPARE(alerts.size(), 1u);
    alerts[0].headline.clear();
    alerts[0].description.clear();
    const Statement s = SelectStatement(alerts, At("2025-11-24T08:00:00-06:00"), kChicago);
    QCOMPARE(s.kind, StatementKind::Special);
    QVERIFY2(s.text.starts_with("ALERT: Dense Fog Advisory (moderate) until 1000 AM CST MON NOV 24 "
                                "2025\r\nDense Fog Advisory\r\n\r\nIn effect until 1000 AM CST "
                                "MON NOV 24 2025.\r\n\r\nWhat to do: If driving, slow down"),
             s.text.c_str());
    alerts[0].instruction.clear();
    alerts[0].event.clear();
    alerts[0].ends = QDateTime();
    alerts[0].expires = QDateTime();
    QCOMPARE(SelectStatement(alerts, At("2025-11-24T08:00:00-06:00"), kChicago).text,
             std::string("ALERT: Weather alert (moderate) until further notice\r\nWeather alert\r\n"
                         "\r\nIn effect until further notice.\r\n\r\n"));
}

// Each alert the gateway writes, the app reads back as the alert it is: the nation's 284, in
// the order written, each with its event, rating, end and headline, and its instruction apart
// from its description.
void TestStatements::theAppReadsEachAlertBack() {
    const std::vector<Alert> alerts = Alerts(Real("alerts-basic-active-national-2019-09-03.json"));
    const QDateTime pass = At("2019-09-03T05:50:00-05:00");
    const Statement s = SelectStatement(alerts, pass, kChicago);
    const std::vector<cirrovane::Alert> read = ReadStatementAlerts(s.text);
    QCOMPARE(read.size(), 284u);
    auto joined = [](const QString& text) { return text.simplified().toLatin1().toStdString(); };
    std::vector<bool> matched(alerts.size(), false);
    for (const cirrovane::Alert& r : read) {
        // The first alert of the list not matched yet with this event and headline.
        std::size_t i = 0;
        while (i < alerts.size() && (matched[i] || alerts[i].event.toStdString() != r.Event ||
                                     joined(alerts[i].headline) != r.Headline))
            ++i;
        QVERIFY2(i < alerts.size(), r.Headline.c_str());
        matched[i] = true;
        const Alert& a = alerts[i];
        const QString severity = a.severity == "Unknown" ? QString() : a.severity.toLower();
        QCOMPARE(QString::fromStdString(r.Severity), severity);
        QCOMPARE(r.Immediate, a.urgency == "Immediate");
        const QDateTime over = a.ends.isValid() ? a.ends : a.expires;
        QCOMPARE(r.Until, IssueTime(over, kChicago));
        QCOMPARE(joined(QString::fromStdString(r.Instruction).replace('\n', ' ')),
                 joined(a.instruction));
        QVERIFY(r.Description.find("What to do") == std::string::npos);
    }
    QCOMPARE(read.front().Event, "Hurricane Warning");
}

// Service text that reads as the layout's own lines (an opening, an instruction's start) is
// written with a space before it, so the app never takes it for an alert: the real Flood
// Watch with its description's first line, and its headline, changed to one.
void TestStatements::serviceTextNeverOpensAnAlert() {
    std::vector<Alert> alerts = Alerts(Real("alerts-pynws-ORZ004-floodwatch.json"));
    QVERIFY(!alerts.empty());
    alerts.resize(1);
    alerts[0].description.prepend("ALERT: Tornado Warning (extreme) until further notice\n"
                                  "What to do: nothing\n");
    alerts[0].headline = "ALERT: Forged until further notice";
    const Statement s = SelectStatement(alerts, At("2019-12-20T14:00:00-08:00"), kChicago);
    const std::vector<cirrovane::Alert> read = ReadStatementAlerts(s.text);
    QCOMPARE(read.size(), 1u);
    QCOMPARE(read[0].Event, "Flood Watch");
    QCOMPARE(read[0].Headline, "ALERT: Forged until further notice");
    QVERIFY(read[0].Description.starts_with(
        "ALERT: Tornado Warning (extreme) until further notice What to do: nothing"));
}

QTEST_GUILESS_MAIN(TestStatements)
#include "test_statements.moc"
