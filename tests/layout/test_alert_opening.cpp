// How an alert opens in a statement: the line the gateway writes is the one the app reads,
// and a line of the service's own text that only looks like one is no opening.

#include "AlertOpening.h"

#include <QTest>

using namespace cirrovane::layout;

// Data-driven tests: each written row is a round trip from fields to line and back, and each
// notAnOpening row is a line the reader must refuse.
class TestAlertOpening : public QObject {
    Q_OBJECT
private slots:
    void written_data();
    void written();
    void notAnOpening_data();
    void notAnOpening();
};

// Each row gives the fields of an opening and the exact line they must write: an empty until
// writes "until further notice", and the parentheses hold only what is given, so an "unknown"
// rating that is not immediate writes none at all, while an empty rating that is immediate writes
// "(immediate)".
void TestAlertOpening::written_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("severity");
    QTest::addColumn<bool>("immediate");
    QTest::addColumn<QString>("until");
    QTest::addColumn<QString>("line");
    QTest::newRow("rated, immediate")
        << "Severe Thunderstorm Warning"
        << "severe" << true << "515 PM CDT TUE SEP 3 2019"
        << "ALERT: Severe Thunderstorm Warning (severe, immediate) until 515 PM CDT TUE SEP 3 2019";
    QTest::newRow("rated") << "Tornado Watch"
                           << "extreme" << false << "600 PM CST TUE NOV 25 2025"
                           << "ALERT: Tornado Watch (extreme) until 600 PM CST TUE NOV 25 2025";
    QTest::newRow("immediate only") << "Civil Emergency Message"
                                    << "" << true << ""
                                    << "ALERT: Civil Emergency Message (immediate) until further "
                                       "notice";
    QTest::newRow("not rated") << "Special Weather Statement"
                               << "unknown" << false << ""
                               << "ALERT: Special Weather Statement until further notice";
    // The reader takes the last " until ": an event may hold one, an end never does.
    QTest::newRow("until in the event")
        << "Wait until Dark"
        << "minor" << false << "1000 AM CST MON NOV 24 2025"
        << "ALERT: Wait until Dark (minor) until 1000 AM CST MON NOV 24 2025";
}

// Writes the line from the fields, then reads that same line back, so a change to the writer or to
// the reader alone shows up here; the line must also pass ReadsAsAlertLayout.
void TestAlertOpening::written() {
    QFETCH(QString, event);
    QFETCH(QString, severity);
    QFETCH(bool, immediate);
    QFETCH(QString, until);
    QFETCH(QString, line);
    const AlertOpening opening{event.toStdString(), severity.toStdString(), immediate,
                               until.toStdString()};
    QCOMPARE(QString::fromStdString(AlertOpeningLine(opening)), line);
    const std::optional<AlertOpening> read = ReadAlertOpening(line.toStdString());
    QVERIFY(read);
    QCOMPARE(QString::fromStdString(read->event), event);
    // The "not rated" row wrote no parentheses for "unknown", so no rating is left to read, and
    // empty is what comes back.
    QCOMPARE(QString::fromStdString(read->severity), severity == "unknown" ? "" : severity);
    QCOMPARE(read->immediate, immediate);
    // An empty until was written as "further notice" and must read back empty, not as that text.
    QCOMPARE(QString::fromStdString(read->until), until);
    QVERIFY(ReadsAsAlertLayout(line.toStdString()));
}

// Each row differs from a valid opening in a single point: a leading space, no " until ", nothing
// after it, an empty event, a rating word the reader does not know, rating and immediacy swapped,
// empty parentheses, or a lower-case prefix.
void TestAlertOpening::notAnOpening_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("indented") << " ALERT: Tornado Warning until further notice";
    QTest::newRow("no end") << "ALERT: Tornado Warning";
    QTest::newRow("empty end") << "ALERT: Tornado Warning until ";
    QTest::newRow("no event") << "ALERT:  until further notice";
    QTest::newRow("unknown rating") << "ALERT: Tornado Warning (dire) until further notice";
    QTest::newRow("rating turned round")
        << "ALERT: Tornado Warning (immediate, extreme) until further notice";
    QTest::newRow("empty rating") << "ALERT: Tornado Warning () until further notice";
    QTest::newRow("lower case") << "alert: Tornado Warning until further notice";
}

// For each of these the reader must give no opening at all, not a partial one.
void TestAlertOpening::notAnOpening() {
    QFETCH(QString, line);
    QVERIFY(!ReadAlertOpening(line.toStdString()));
}

QTEST_APPLESS_MAIN(TestAlertOpening)
#include "test_alert_opening.moc"
