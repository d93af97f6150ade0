// How long a cached reply is fresh: from max-age, or Expires less Date in any of the three
// date forms, within the gateway's bound, and never guessed from Last-Modified. And a failure
// on a resource the cache holds is that failure: retried as any other, never the stored reply
// passed off as the service's, never a wait to the deadline.
#include "OutcomeNames.h"
#include "StationRig.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

using namespace cirrovane;
using namespace cirrovane::gateway;
using namespace gateway_test;

Q_DECLARE_METATYPE(gateway_test::Headers)

class TestReplyCache : public QObject {
    Q_OBJECT
private slots:
    void freshness_data();
    void freshness();
    void failureOnACachedResource_data();
    void failureOnACachedResource();
};

void TestReplyCache::freshness_data() {
    QTest::addColumn<Headers>("headers");
    QTest::addColumn<int>("maxFresh"); // seconds
    QTest::addColumn<bool>("askedAgain");
    // Dates long past: only Expires less Date can make such a reply fresh.
    const QByteArray date = "Sun, 06 Nov 1994 08:49:37 GMT";
    QTest::newRow("max-age") << Headers{{"Cache-Control", "max-age=300"}} << 3600 << false;
    QTest::newRow("Expires five minutes after Date")
        << Headers{{"Date", date}, {"Expires", "Sun, 06 Nov 1994 08:54:37 GMT"}} << 3600 << false;
    QTest::newRow("Expires as RFC 850")
        << Headers{{"Date", date}, {"Expires", "Sunday, 06-Nov-94 08:54:37 GMT"}} << 3600 << false;
    QTest::newRow("Expires as asctime")
        << Headers{{"Date", date}, {"Expires", "Sun Nov  6 08:54:37 1994"}} << 3600 << false;
    QTest::newRow("Expires unreadable: already past")
        << Headers{{"Date", date}, {"Expires", "0"}} << 3600 << true;
    QTest::newRow("Expires before Date")
        << Headers{{"Date", date}, {"Expires", "Sun, 06 Nov 1994 08:44:37 GMT"}} << 3600 << true;
    QTest::newRow("a year of max-age, past the bound")
        << Headers{{"Cache-Control", "max-age=31536000"}} << 0 << true;
    QTest::newRow("Last-Modified alone: no guess at freshness")
        << Headers{{"Date", "Thu, 24 Dec 2026 21:00:00 GMT"}, {"Last-Modified", date}} << 3600
        << true;
}

void TestReplyCache::freshness() {
    QFETCH(Headers, headers);
    QFETCH(int, maxFresh);
    QFETCH(bool, askedAgain);
    Rig g;
    const QString forecast = "/zones/forecast/ILZ051/forecast";
    g.api.script(forecast, Reply(200, ReadFile(kData + "/forecast-14.json"), headers));
    g.limits.maxFresh = std::chrono::seconds(maxFresh);
    QCOMPARE(StatusName(g.run().status), "written");
    QCOMPARE(StatusName(g.run().status), "unchanged");
    QCOMPARE(g.api.requestsTo(forecast), askedAgain ? 2 : 1);
}

void TestReplyCache::failureOnACachedResource_data() {
    // The replies to the second pass's requests; 0: a 200 whose body is not JSON.
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("requests"); // of the second pass to the forecast
    // A failure the retries do not get past: the stored reply stands in, so the report reads
    // as before; a body that is not JSON drops its entry, and the forecast is unavailable.
    QTest::newRow("500 three times")
        << QList<int>{500, 500, 500} << "unchanged"
        << "forecast: HTTP 500 after 3 tries, the one stored before used" << 3;
    QTest::newRow("502, then the stored reply still holds") << QList<int>{502} << "unchanged"
                                                            << "" << 2;
    QTest::newRow("503 three times")
        << QList<int>{503, 503, 503} << "unchanged"
        << "forecast: HTTP 503 after 3 tries, the one stored before used" << 3;
    QTest::newRow("404: the zone is gone") << QList<int>{404} << "unchanged"
                                           << "forecast: HTTP 404, the one stored before used" << 1;
    QTest::newRow("a body that is not JSON, three times")
        << QList<int>{0, 0, 0} << "written"
        << "forecast: malformed JSON after 3 tries, not available" << 3;
}

// Each pass has the cache in its path, as the service's replies carry no freshness: the
// second revalidates what the first stored, and meets a failure.
void TestReplyCache::failureOnACachedResource() {
    QFETCH(QList<int>, statuses);
    QFETCH(QString, status);
    QFETCH(QString, reason);
    QFETCH(int, requests);
    QTest::failOnWarning(QRegularExpression("Internal problem"));
    Rig g;
    const QString forecast = "/zones/forecast/ILZ051/forecast";
    QCOMPARE(StatusName(g.run().status), "written");
    QCOMPARE(g.cacheEntries().size(), 4);
    for (int code : statuses)
        g.api.script(forecast, code > 0 ? Reply(code, "{}") : Reply(200, R"({"type": )"));
    QElapsedTimer took;
    took.start();
    const StationOutcome outcome = g.run();
    QCOMPARE(StatusName(outcome.status), status.toLatin1().constData());
    QCOMPARE(outcome.note, reason);
    QCOMPARE(g.api.requestsTo(forecast), 1 + requests);
    QVERIFY2(took.elapsed() < 1500, qPrintable(QString::number(took.elapsed())));
}

QTEST_GUILESS_MAIN(TestReplyCache)
#include "test_reply_cache.moc"
