// The fake weather API answers /alerts/active as the service does, so the gateway, run.sh
// --live and the package test meet warnings as they are really filed: the nation's alerts of
// 3 September 2019 and the Tornado Watch 641 series (tests/data/gateway/real), queried by
// zone, state, point, message type and status; a parameter the service does not know is a 400.
// A list that has not changed is a 304, asked by its ETag or by its date alone; an alert moved
// into the alerts folder is in the next answer.

#include "FakeWeatherApi.h"
#include "GatewayTestSupport.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

using namespace gateway_test;

class TestFakeWeatherApi : public QObject {
    Q_OBJECT
private slots:
    void activeAlertsAsTheServiceFilesThem_data();
    void activeAlertsAsTheServiceFilesThem();
    void unchangedListsAreNotModified();
};

namespace {

QNetworkReply* Get(QNetworkAccessManager& network, const QString& url,
                   const QByteArray& header = {}, const QByteArray& value = {}) {
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    if (!header.isEmpty())
        request.setRawHeader(header, value);
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    return reply;
}

int Status(QNetworkReply* reply) {
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

void TestFakeWeatherApi::activeAlertsAsTheServiceFilesThem_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("alerts");
    QTest::newRow("a county") << "zone=ILC085" << 200 << 2;
    QTest::newRow("a state") << "area=IL" << 200 << 3;
    QTest::newRow("inside a polygon, no station there") << "point=42.4,-89.6" << 200 << 2;
    QTest::newRow("cancels of a state") << "area=AL&message_type=cancel" << 200 << 2;
    QTest::newRow("updates of two states") << "area=AL,MS&message_type=update" << 200 << 5;
    QTest::newRow("no test messages") << "status=test" << 200 << 0;
    QTest::newRow("every one") << "status=actual" << 200 << 295;
    QTest::newRow("a parameter it does not know") << "limit=5" << 400 << 0;
}

void TestFakeWeatherApi::activeAlertsAsTheServiceFilesThem() {
    QFETCH(QString, query);
    QFETCH(int, status);
    QFETCH(int, alerts);
    FakeWeatherApi api(kData);
    api.serveAlerts("real/alerts-basic-active-national-2019-09-03.json");
    api.serveAlerts("real/alerts-projectarcus-MOB-tornadowatch641-alert-update-cancel.json");
    QNetworkAccessManager network;
    QNetworkReply* reply =
        network.get(QNetworkRequest(QUrl(api.baseUrl() + "/alerts/active?" + query)));
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    const QJsonDocument body = QJsonDocument::fromJson(reply->readAll());
    if (status == 200)
        QCOMPARE(body["features"].toArray().size(), alerts);
    else
        QCOMPARE(body["status"].toInt(), status);
    reply->deleteLater();
}

void TestFakeWeatherApi::unchangedListsAreNotModified() {
    QTemporaryDir alerts;
    FakeWeatherApi api(kData);
    api.serveStation("KSPI", "special");
    api.serveAlertsFolder(alerts.path());
    QNetworkAccessManager network;
    const QString url = api.baseUrl() + "/alerts/active?area=IL";
    QNetworkReply* first = Get(network, url);
    QCOMPARE(Status(first), 200);
    const QByteArray etag = first->rawHeader("ETag");
    const QByteArray date = first->rawHeader("Last-Modified");
    QVERIFY(!etag.isEmpty() && !date.isEmpty());
    QCOMPARE(Status(Get(network, url, "If-None-Match", etag)), 304);
    QCOMPARE(Status(Get(network, url, "If-Modified-Since", date)), 304);

    // The storm warning of the national list, as one alert of the folder.
    const QJsonArray national = QJsonDocument::fromJson(ReadFile(
        kData + "/real/alerts-basic-active-national-2019-09-03.json"))["features"]
                                    .toArray();
    const auto warning = std::find_if(national.begin(), national.end(), [](const QJsonValue& a) {
        return a["properties"]["event"].toString() == "Severe Thunderstorm Warning";
    });
    QVERIFY(warning != national.end());
    QFile file(alerts.filePath("svr.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(warning->toObject()).toJson());
    file.close();
    QNetworkReply* changed = Get(network, url, "If-None-Match", etag);
    QCOMPARE(Status(changed), 200);
    QCOMPARE(QJsonDocument::fromJson(changed->readAll())["features"].toArray().size(), 2);
}

QTEST_GUILESS_MAIN(TestFakeWeatherApi)
#include "test_fake_weather_api.moc"
