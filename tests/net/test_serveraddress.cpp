#include "ServerAddress.h"

#include <QTest>

class TestServerAddress : public QObject {
    Q_OBJECT
private slots:
    void parses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("name") << "weather.example.org" << "weather.example.org" << 70;
        QTest::newRow("name and port") << "127.0.0.1:7070" << "127.0.0.1" << 7070;
        QTest::newRow("bad port") << "host:seventy" << "host" << 70;
        QTest::newRow("port out of range") << "host:70000" << "host" << 70;
        QTest::newRow("bracketed v6") << "[::1]:7070" << "::1" << 7070;
        QTest::newRow("bare v6") << "::1" << "::1" << 70;
        QTest::newRow("spaces") << "  host:71 " << "host" << 71;
    }
    void parses()
    {
        QFETCH(QString, text);
        QFETCH(QString, host);
        QFETCH(int, port);
        const ServerAddress a = ParseServerAddress(text);
        QCOMPARE(a.host, host);
        QCOMPARE(int(a.port), port);
    }
};

QTEST_GUILESS_MAIN(TestServerAddress)
#include "test_serveraddress.moc"
