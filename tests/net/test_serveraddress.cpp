#include "ServerAddress.h"

#include <QTest>

class TestServerAddress : public QObject {
    Q_OBJECT
private slots:
    void parses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("usable");
        QTest::newRow("name") << "weather.example.org"
                              << "weather.example.org" << 70 << true;
        QTest::newRow("name and port") << "127.0.0.1:7070"
                                       << "127.0.0.1" << 7070 << true;
        QTest::newRow("highest port") << "host:65535"
                                      << "host" << 65535 << true;
        QTest::newRow("bracketed v6") << "[::1]:7070"
                                      << "::1" << 7070 << true;
        QTest::newRow("bracketed v6 without port") << "[::1]"
                                                   << "::1" << 70 << true;
        QTest::newRow("bare v6") << "::1"
                                 << "::1" << 70 << true;
        QTest::newRow("spaces") << "  host:71 "
                                << "host" << 71 << true;
        QTest::newRow("port 0") << "host:0"
                                << "host" << 70 << false;
        QTest::newRow("port above 65535") << "host:99999"
                                          << "host" << 70 << false;
        QTest::newRow("port in letters") << "host:abc"
                                         << "host" << 70 << false;
        QTest::newRow("empty port") << "host:"
                                    << "host" << 70 << false;
        QTest::newRow("signed port") << "host:+71"
                                     << "host" << 70 << false;
        QTest::newRow("v6 with bad port") << "[::1]:7x"
                                          << "::1" << 70 << false;
    }
    void parses() {
        QFETCH(QString, text);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, usable);
        const ServerAddress a = ParseServerAddress(text);
        QCOMPARE(a.host, host);
        QCOMPARE(int(a.port), port);
        QCOMPARE(a.error.isEmpty(), usable);
    }

    // The message a user sees names the variable and the value as typed.
    void badSettingIsNamed() {
        qputenv("CIRROVANE_SERVER", "weather.example.org:abc");
        const ServerAddress a = WeatherServer();
        qunsetenv("CIRROVANE_SERVER");
        QVERIFY(a.error.contains(QStringLiteral("CIRROVANE_SERVER=weather.example.org:abc")));
    }
};

QTEST_GUILESS_MAIN(TestServerAddress)
#include "test_serveraddress.moc"
