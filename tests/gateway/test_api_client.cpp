// Replies no API should send, against the API client's bounds: bodies too big to take or
// that expand too far, redirects off the API's host and redirect loops, replies that trickle
// past the deadline, and Retry-After in every form. Each pass ends bounded, the report kept and
// the summary saying why, and a host a redirect names never hears from the gateway.
#include "OutcomeNames.h"
#include "StationRig.h"

#include <QTest>

using namespace cirrovane;
using namespace cirrovane::gateway;

namespace {

using namespace gateway_test;

using Replies = QList<FakeWeatherApi::Reply>;

FakeWeatherApi::Reply Announced(qint64 length) {
    FakeWeatherApi::Reply r = Reply(200, "{}");
    r.length = length;
    return r;
}

FakeWeatherApi::Reply Unannounced(QByteArray body) {
    FakeWeatherApi::Reply r = Reply(200, std::move(body));
    r.length = -2;
    return r;
}

FakeWeatherApi::Reply Trickle(bool headersToo) {
    FakeWeatherApi::Reply r = Reply(200, R"({"properties": {"features": []}})");
    r.drip = 50ms;
    r.dripHeaders = headersToo;
    return r;
}

} // namespace

Q_DECLARE_METATYPE(QList<FakeWeatherApi::Reply>)

class TestApiClient : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void upstream_data();
    void upstream();

private:
    // The other host a redirect may point at, and who must never hear from the gateway.
    std::unique_ptr<FakeWeatherApi> m_elsewhere;
};

void TestApiClient::initTestCase() {
    m_elsewhere = std::make_unique<FakeWeatherApi>(kData, QHostAddress("127.0.0.2"));
}

void TestApiClient::upstream_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<Replies>("replies");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reason");
    // The replies below stand for a hostile or broken server, not for anything the API sends.
    const QString obs = "/stations/KSPI/observations/latest";
    const QString forecast = "/zones/forecast/ILZ051/forecast";
    const QString alerts = "/alerts/active?area=IL";
    // The observation and the forecast are written as unavailable; without the alerts, the
    // report is kept.
    const QString gone = ", not available";
    const QByteArray nineMiB =
        R"({"properties": {"textDescription": ")" + QByteArray(9 << 20, 'a') + R"("}})";

    QTest::newRow("a body announced over 8 MiB")
        << obs << Replies{Announced(200 << 20)} << "written"
        << "observation: body over 8 MiB, not read" + gone;
    QTest::newRow("a body growing past 8 MiB, unannounced")
        << obs << Replies{Unannounced(nineMiB)} << "written"
        << "observation: body over 8 MiB, not read" + gone;
    QTest::newRow("a decompression bomb")
        << forecast
        << Replies{Reply(200, qCompress(QByteArray(64 << 20, ' '), 9).mid(4),
                         {{"Content-Encoding", "deflate"}})}
        << "written"
        << "forecast: compressed body refused: it expands too far (a decompression bomb)" + gone;

    const QByteArray elsewhere = m_elsewhere->baseUrl().toLatin1();
    QTest::newRow("a redirect to another host, which would learn the contact address")
        << obs << Replies{Reply(302, {}, {{"Location", elsewhere + obs.toLatin1()}})} << "written"
        << "observation: redirected to " + QString::fromLatin1(elsewhere) +
               ", another host: not followed" + gone;
    QTest::newRow("a redirect on the API's own host is followed")
        << obs << Replies{Reply(301, {}, {{"Location", obs.toLatin1() + "?moved"}})} << "written"
        << "";
    // Qt sometimes sends a request again on a new connection after a redirect: enough
    // redirects for every attempt, so the loop never ends on its own.
    Replies loop;
    for (int i = 0; i < 100; ++i)
        loop << Reply(302, {}, {{"Location", obs.toLatin1()}});
    QTest::newRow("a redirect loop")
        << obs << loop << "written"
        << "observation: more than 5 redirects (a redirect loop)" + gone;

    QTest::newRow("headers trickling past the deadline")
        << alerts << Replies{Trickle(true)} << "kept"
        << "alerts: timed out after 0.3 s";
    QTest::newRow("a body trickling past the deadline")
        << alerts << Replies{Trickle(false)} << "kept"
        << "alerts: timed out after 0.3 s";

    // Two hours after the reply's own Date: more than a pass waits.
    const QByteArray date = "Thu, 24 Dec 2026 21:00:00 GMT";
    const QString twoHours = "forecast: HTTP 503, asked to wait 7200 s" + gone;
    QTest::newRow("Retry-After as an HTTP date")
        << forecast
        << Replies{Reply(503, "{}",
                         {{"Date", date}, {"Retry-After", "Thu, 24 Dec 2026 23:00:00 GMT"}})}
        << "written" << twoHours;
    QTest::newRow("Retry-After as an RFC 850 date")
        << forecast
        << Replies{Reply(503, "{}",
                         {{"Date", date}, {"Retry-After", "Thursday, 24-Dec-26 23:00:00 GMT"}})}
        << "written" << twoHours;
    QTest::newRow("Retry-After as an asctime date")
        << forecast
        << Replies{Reply(503, "{}", {{"Date", date}, {"Retry-After", "Thu Dec 24 23:00:00 2026"}})}
        << "written" << twoHours;
    QTest::newRow("Retry-After as a date, no Date: counted from the clock")
        << forecast << Replies{Reply(429, "{}", {{"Retry-After", "Thu, 24 Dec 2026 23:00:00 GMT"}})}
        << "written"
        << "forecast: HTTP 429, asked to wait 7200 s" + gone;
    QTest::newRow("Retry-After beyond any clock")
        << forecast << Replies{Reply(503, "{}", {{"Retry-After", "9223372036854775807"}})}
        << "written"
        << "forecast: HTTP 503, asked to wait more than a day" + gone;
    QTest::newRow("Retry-After a date already past: tried again")
        << forecast
        << Replies{Reply(503, "{}",
                         {{"Date", date}, {"Retry-After", "Sun, 06 Nov 1994 08:49:37 GMT"}})}
        << "written"
        << "";
}

void TestApiClient::upstream() {
    QFETCH(QString, target);
    QFETCH(Replies, replies);
    QFETCH(QString, status);
    QFETCH(QString, reason);
    Rig g;
    for (const FakeWeatherApi::Reply& r : replies)
        g.api.script(target, r);
    // The trickles against a short deadline; the rest against one they never reach.
    if (replies.first().drip.count() > 0)
        g.limits.timeout = 300ms;
    const StationOutcome outcome = g.run();
    QCOMPARE(outcome.status == StationOutcome::Status::Kept ? outcome.reason : outcome.note,
             reason);
    QCOMPARE(StatusName(outcome.status), status.toLatin1().constData());
    QCOMPARE(QFile::exists(g.report()), status == "written");
    QCOMPARE(m_elsewhere->requests(), 0);
    // Nothing refused is kept to be read back every pass.
    for (const QString& entry : g.cacheEntries())
        QVERIFY2(QFileInfo(entry).size() < 64 * 1024, qPrintable(entry));
}

QTEST_GUILESS_MAIN(TestApiClient)
#include "test_api_client.moc"
