// A statement section read as the alerts it holds. What the gateway writes from the service's
// real replies is read back in test_statements; here, the shapes a reader meets besides: a
// statement of a gateway from before the openings, bare line feeds, text before the first
// opening, and an alert's parts told apart.

#include "StatementAlerts.h"

#include <QTest>

using cirrovane::Alert;
using cirrovane::ReadStatementAlerts;

Q_DECLARE_METATYPE(std::vector<Alert>)

namespace {

Alert Made(const char* event, const char* severity, bool immediate, const char* until,
           const char* headline, const char* description, const char* instruction) {
    return {event, severity, immediate, until, headline, description, instruction};
}

} // namespace

class TestStatementAlerts : public QObject {
    Q_OBJECT
private slots:
    void read_data();
    void read();
};

void TestStatementAlerts::read_data() {
    QTest::addColumn<QByteArray>("statement");
    QTest::addColumn<std::vector<Alert>>("alerts");
    QTest::newRow("two alerts, parts apart")
        << QByteArray(
               "ALERT: Tornado Watch (extreme) until 600 PM CST TUE NOV 25 2025\r\n"
               "Tornado Watch issued November 25 at 4:20PM CST until November 25 at\r\n"
               "6:00PM CST by NWS Mobile AL\r\n"
               "\r\n"
               "TORNADO WATCH 641 REMAINS VALID UNTIL 6 PM CST THIS EVENING FOR\r\n"
               "THE FOLLOWING AREAS\r\n"
               "\r\n"
               "BUTLER                CONECUH\r\n"
               "\r\n"
               "ALERT: Dense Fog Advisory (moderate) until 1000 AM CST MON NOV 24 2025\r\n"
               "Dense Fog Advisory\r\n"
               "\r\n"
               " What to do: is the service's text\r\n"
               "\r\n"
               "What to do: If driving, slow down, use your headlights, and leave plenty of\r\n"
               "distance ahead of you.\r\n"
               "\r\n"
               "Then stop.\r\n")
        << std::vector<Alert>{
               Made("Tornado Watch", "extreme", false, "600 PM CST TUE NOV 25 2025",
                    "Tornado Watch issued November 25 at 4:20PM CST until November 25 at 6:00PM "
                    "CST by NWS Mobile AL",
                    "TORNADO WATCH 641 REMAINS VALID UNTIL 6 PM CST THIS EVENING FOR THE "
                    "FOLLOWING AREAS\nBUTLER                CONECUH",
                    ""),
               Made("Dense Fog Advisory", "moderate", false, "1000 AM CST MON NOV 24 2025",
                    "Dense Fog Advisory", "What to do: is the service's text",
                    "If driving, slow down, use your headlights, and leave plenty of distance "
                    "ahead of you.\nThen stop.")};
    QTest::newRow("bare line feeds, text before the first opening")
        << QByteArray("Left over\n\nALERT: Flood Watch until further notice\nFlood Watch\n")
        << std::vector<Alert>{Made("Flood Watch", "", false, "", "Flood Watch", "", "")};
    QTest::newRow("a gateway from before the openings")
        << QByteArray("Tornado Warning issued December 14 at 9:31AM CST by NWS Lincoln IL\r\n"
                      "At 931 AM CST, a confirmed tornado\r\nwas located near Lakeview.\r\n")
        << std::vector<Alert>{
               Made("Tornado Warning", "", false, "",
                    "Tornado Warning issued December 14 at 9:31AM CST by NWS Lincoln IL",
                    "At 931 AM CST, a confirmed tornado was located near Lakeview.", "")};
    QTest::newRow("blank") << QByteArray(" \r\n\r\n") << std::vector<Alert>{};
}

void TestStatementAlerts::read() {
    QFETCH(QByteArray, statement);
    QFETCH(std::vector<Alert>, alerts);
    const std::vector<Alert> read = ReadStatementAlerts(statement.toStdString());
    QCOMPARE(read.size(), alerts.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        QCOMPARE(read[i].Event, alerts[i].Event);
        QCOMPARE(read[i].Severity, alerts[i].Severity);
        QCOMPARE(read[i].Immediate, alerts[i].Immediate);
        QCOMPARE(read[i].Until, alerts[i].Until);
        QCOMPARE(read[i].Headline, alerts[i].Headline);
        QCOMPARE(read[i].Description, alerts[i].Description);
        QCOMPARE(read[i].Instruction, alerts[i].Instruction);
    }
}

QTEST_APPLESS_MAIN(TestStatementAlerts)
#include "test_statement_alerts.moc"
