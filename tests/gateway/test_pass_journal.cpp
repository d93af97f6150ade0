// What a pass tells the journal when many stations have something to say: a summary that
// stays one short line, and lines that stay lines, whatever the service sent.
#include "GatewayLog.h"
#include "PassJournal.h"

#include <QTest>

using namespace cirrovane::gateway;

namespace {

using Status = StationOutcome::Status;

// A service-size pass: codes S000, S001, ...
std::vector<StationOutcome> Stations(int count, Status status, const QString& reason = {}) {
    std::vector<StationOutcome> out;
    for (int i = 0; i < count; ++i) {
        StationOutcome o;
        o.code = QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
        o.status = status;
        o.reason = reason;
        out.push_back(o);
    }
    return out;
}

// What the service sends back when it fails behind its front: a page, not a line.
QString ErrorPage() {
    return QStringLiteral("observation: HTTP 500: <html>\r\n<body>") +
           QString(9000, QLatin1Char('x')) + QStringLiteral("\n</body></html>");
}

} // namespace

Q_DECLARE_METATYPE(std::vector<StationOutcome>)
Q_DECLARE_METATYPE(std::vector<StaleReport>)

class TestPassJournal : public QObject {
    Q_OBJECT
private slots:
    void summaryStaysShort_data();
    void summaryStaysShort();
    void everyLineIsOneBoundedLine();
};

void TestPassJournal::summaryStaysShort_data() {
    QTest::addColumn<std::vector<StationOutcome>>("outcomes");
    QTest::addColumn<std::vector<StaleReport>>("stale");
    QTest::addColumn<QString>("summary");

    QTest::newRow("the service out of reach: 253 kept")
        << Stations(253, Status::Kept, ErrorPage()) << std::vector<StaleReport>()
        << "written 0, unchanged 0, kept 253 (S000, S001, S002 and 250 more)";

    auto old = Stations(253, Status::Written);
    for (StationOutcome& o : old) {
        o.oldObservation = QDateTime::fromString("2026-12-21T10:54:00Z", Qt::ISODate);
        o.note = "observation 83 h old";
    }
    old[7].status = Status::Unchanged;
    old[8].partsKept << "forecast: HTTP 500 after 3 tries, the last good one kept";
    QTest::newRow("253 old observations, one forecast kept from earlier")
        << old << std::vector<StaleReport>()
        << "written 252, unchanged 1, kept 0; old observation 253 (S000, S001, S002 and 250 "
           "more); part kept from earlier 1 (S008)";

    std::vector<StaleReport> stale;
    for (int i = 0; i < 247; ++i)
        stale.push_back({QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')), {}});
    stale[5].problem = "it is a symbolic link";
    auto narrowed = Stations(6, Status::Unchanged);
    narrowed[2].status = Status::Skipped;
    narrowed[2].reason = "no station id";
    QTest::newRow("stations narrowed from 253 to 6")
        << narrowed << stale
        << "written 0, unchanged 5, kept 0, skipped 1 (S002), removed 246 (R000, R001, R002 "
           "and 243 more), not removed 1 (R005)";
}

void TestPassJournal::summaryStaysShort() {
    QFETCH(std::vector<StationOutcome>, outcomes);
    QFETCH(std::vector<StaleReport>, stale);
    QFETCH(QString, summary);
    QCOMPARE(PassSummary(outcomes, stale), summary);
}

// Each station's news is one line however long or broken the service's words in it, and no
// line the gateway writes exceeds the bound.
void TestPassJournal::everyLineIsOneBoundedLine() {
    const auto kept = Stations(253, Status::Kept, ErrorPage());
    const QStringList lines = PassDetails({}, kept, {});
    QCOMPARE(lines.size(), 253);
    for (const QString& line : lines) {
        const QString written = LogLine(line);
        QCOMPARE(written.size(), kLongestLogLine);
        QVERIFY(written.startsWith("S"));
        QVERIFY(written.endsWith("..."));
        QVERIFY(!written.contains('\n') && !written.contains('\r'));
    }
    // A line within the bound is written as it is; one cut never splits a character in two.
    QCOMPARE(LogLine("written 1, unchanged 0, kept 0"), "written 1, unchanged 0, kept 0");
    const QString emoji = QString(kLongestLogLine - 4, QLatin1Char('a')) +
                          QString::fromUtf8("\xF0\x9F\x8C\xA7") + QStringLiteral("bbbb");
    const QString cut = LogLine(emoji);
    QVERIFY(cut.size() <= kLongestLogLine);
    QVERIFY(!cut.chopped(3).back().isHighSurrogate());
}

QTEST_GUILESS_MAIN(TestPassJournal)
#include "test_pass_journal.moc"
