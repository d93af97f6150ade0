#include "DesktopNotifications.h"

#include <QDBusConnection>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// The announcements on a real bus: a private dbus-daemon stands for the session bus (pointed
// at by DBUS_SESSION_BUS_ADDRESS, as the app finds it) and a small program owns the
// notification service's name on it, prints each message it is sent and invokes an action
// when told.
class TestDesktopNotifications : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void withoutServiceTheCallerIsTold();
    void sentAndOpened();
    void replacedAndClosed();
    void aSlowServiceGetsOneMessage();
    void withoutBusTheCallerIsTold();

private:
    // The next line the fake service prints, within 10 s; empty if none came.
    QByteArray nextLine();

    QProcess m_bus;
    QProcess m_service;
};

void TestDesktopNotifications::initTestCase() {
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--print-address"),
                 QStringLiteral("--nofork"), QStringLiteral("--nopidfile")});
    QVERIFY2(m_bus.waitForStarted(), "dbus-daemon cannot be started");
    QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 10000);
    const QByteArray address = m_bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    // Set before anything in this process opens the session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

void TestDesktopNotifications::cleanupTestCase() {
    m_service.closeWriteChannel();
    m_service.waitForFinished(5000);
    m_bus.terminate();
    m_bus.waitForFinished(5000);
}

QByteArray TestDesktopNotifications::nextLine() {
    QElapsedTimer waited;
    waited.start();
    while (!m_service.canReadLine() && waited.elapsed() < 10000)
        QTest::qWait(20);
    return m_service.canReadLine() ? m_service.readLine().trimmed() : QByteArray();
}

// A bus with no notification service: the message goes back to the caller to show another way.
void TestDesktopNotifications::withoutServiceTheCallerIsTold() {
    DesktopNotifications notifications;
    QSignalSpy unavailable(&notifications, &Announcer::unavailable);
    notifications.announce({QStringLiteral("Tornado Warning, Lakeview"),
                            QStringLiteral("Take "
                                           "cover"),
                            true},
                           QStringLiteral("LKV"));
    QTRY_COMPARE_WITH_TIMEOUT(unavailable.size(), 1, 10000);
    QCOMPARE(unavailable.at(0).at(1).toString(), QStringLiteral("LKV"));
}

void TestDesktopNotifications::sentAndOpened() {
    m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_service.start(QStringLiteral(CIRROVANE_FAKE_NOTIFICATIONS), {});
    QVERIFY(m_service.waitForStarted());
    QCOMPARE(nextLine(), QByteArray("ready"));

    DesktopNotifications notifications;
    QSignalSpy opened(&notifications, &Announcer::opened);
    QSignalSpy unavailable(&notifications, &Announcer::unavailable);
    // The server's text is never read as markup.
    notifications.announce({QStringLiteral("Tornado Warning, Lakeview"),
                            QStringLiteral("<b>Take cover</b> & stay\nthere"), true},
                           QStringLiteral("LKV"));
    notifications.announce(
        {QStringLiteral("Special Weather Statement, Springfield"), QStringLiteral("Fog"), false},
        QStringLiteral("SPI"));

    const QJsonObject warning = QJsonDocument::fromJson(nextLine()).object();
    QCOMPARE(warning.value("summary").toString(), QStringLiteral("Tornado Warning, Lakeview"));
    QCOMPARE(warning.value("body").toString(),
             QStringLiteral("&lt;b&gt;Take cover&lt;/b&gt; &amp; stay\nthere"));
    QCOMPARE(warning.value("urgency").toInt(), 2);
    QCOMPARE(warning.value("app").toString(), QStringLiteral("Cirrovane"));
    QVERIFY(warning.value("actions").toArray().contains(QStringLiteral("default")));
    const QJsonObject statement = QJsonDocument::fromJson(nextLine()).object();
    QCOMPARE(statement.value("urgency").toInt(), 1);

    // The service's id of each message leads back to its key; one closed leads nowhere.
    m_service.write("invoke " + QByteArray::number(statement.value("id").toInt()) + '\n');
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 10000);
    QCOMPARE(opened.at(0).at(0).toString(), QStringLiteral("SPI"));
    m_service.write("close " + QByteArray::number(warning.value("id").toInt()) + '\n');
    QVERIFY(nextLine().startsWith("sent invoke"));
    QCOMPARE(nextLine(),
             QByteArray("sent close ") + QByteArray::number(warning.value("id").toInt()));
    m_service.write("invoke " + QByteArray::number(warning.value("id").toInt()) + '\n');
    QVERIFY(nextLine().startsWith("sent invoke"));
    QTest::qWait(200);
    QCOMPARE(opened.size(), 1);
    QVERIFY(unavailable.isEmpty());
}

// A key's next message takes the place of the one shown, also when it comes before the service
// named the first; withdrawing closes it.
void TestDesktopNotifications::replacedAndClosed() {
    DesktopNotifications notifications;
    QSignalSpy unavailable(&notifications, &Announcer::unavailable);
    const QString key = QStringLiteral("LKV/Tornado Watch");
    notifications.announce({QStringLiteral("Tornado Watch for Lakeview"), {}, true}, key);
    notifications.announce({QStringLiteral("Tornado Watch for Lakeview updated"), {}, true}, key);
    const QJsonObject first = QJsonDocument::fromJson(nextLine()).object();
    QCOMPARE(first.value("replaces").toInt(), 0);
    const QJsonObject update = QJsonDocument::fromJson(nextLine()).object();
    QCOMPARE(update.value("summary").toString(),
             QStringLiteral("Tornado Watch for Lakeview updated"));
    QCOMPARE(update.value("replaces").toInt(), first.value("id").toInt());
    QCOMPARE(update.value("id").toInt(), first.value("id").toInt());
    QTest::qWait(100); // the service's answer to the update
    notifications.withdraw(key);
    QCOMPARE(nextLine(), QByteArray("closed ") + QByteArray::number(first.value("id").toInt()));
    QVERIFY(unavailable.isEmpty());
}

// A service that answers after D-Bus's usual 25 s gets the message once, nothing goes to the
// tray, and its action opens the city's statement, clicked before the answer came or after.
void TestDesktopNotifications::aSlowServiceGetsOneMessage() {
    m_service.write("slow 27000\n");
    QCOMPARE(nextLine(), QByteArray("slow 27000"));
    DesktopNotifications notifications;
    QSignalSpy opened(&notifications, &Announcer::opened);
    QSignalSpy unavailable(&notifications, &Announcer::unavailable);
    notifications.announce({QStringLiteral("Tornado Warning for Lakeview"), {}, true},
                           QStringLiteral("LKV/Tornado Warning"));
    const QByteArray id =
        QByteArray::number(QJsonDocument::fromJson(nextLine()).object().value("id").toInt());
    m_service.write("invoke " + id + '\n');
    QCOMPARE(nextLine(), "sent invoke " + id);
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 40000);
    QCOMPARE(opened.at(0).at(0).toString(), QStringLiteral("LKV/Tornado Warning"));
    m_service.write("invoke " + id + '\n');
    QCOMPARE(nextLine(), "sent invoke " + id);
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 2, 10000);
    QVERIFY(unavailable.isEmpty());
    QVERIFY(!m_service.canReadLine()); // one Notify, nothing else
    m_service.write("slow 0\n");
    QCOMPARE(nextLine(), QByteArray("slow 0"));
}

void TestDesktopNotifications::withoutBusTheCallerIsTold() {
    DesktopNotifications notifications(QDBusConnection(QStringLiteral("none")));
    QSignalSpy unavailable(&notifications, &Announcer::unavailable);
    notifications.announce({QStringLiteral("Flood Warning, Lakeview"), {}, true},
                           QStringLiteral("LKV"));
    QCOMPARE(unavailable.size(), 1);
}

QTEST_MAIN(TestDesktopNotifications)
#include "test_desktopnotifications.moc"
