#include "SingleInstance.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void secondCopyActivatesTheFirst();
    void leftoverSocketIsReplaced();
    void namesDifferPerDisplayAndUser();
};

void TestSingleInstance::secondCopyActivatesTheFirst() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("cirrovane-test"));
    SingleInstance first(name);
    QVERIFY(!first.activateRunning(500ms)); // nobody runs yet
    QVERIFY(first.listen());
    QSignalSpy activated(&first, &SingleInstance::activationRequested);

    SingleInstance second(name);
    QVERIFY(second.activateRunning(2s));
    QTRY_COMPARE(activated.count(), 1);
    // The name stays the first copy's.
    QVERIFY(!second.listen());
    QVERIFY(second.activateRunning(2s));
    QTRY_COMPARE(activated.count(), 2);
}

void TestSingleInstance::leftoverSocketIsReplaced() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("cirrovane-test"));
    {
        // A copy killed without clean-up leaves its socket file behind.
        QFile leftover(name);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
    }
    SingleInstance copy(name);
    QVERIFY(!copy.activateRunning(500ms));
    QVERIFY(copy.listen());
    QSignalSpy activated(&copy, &SingleInstance::activationRequested);
    QVERIFY(SingleInstance(name).activateRunning(2s));
    QTRY_COMPARE(activated.count(), 1);
}

void TestSingleInstance::namesDifferPerDisplayAndUser() {
    QProcessEnvironment x0;
    x0.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
    x0.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("/run/user/1000"));
    QProcessEnvironment x1 = x0;
    x1.insert(QStringLiteral("DISPLAY"), QStringLiteral("localhost:10.0"));
    QProcessEnvironment wayland = x0;
    wayland.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    QProcessEnvironment noRuntime;
    noRuntime.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));

    const QString name = SingleInstance::serverName(x0, 1000);
    QVERIFY(name.startsWith(QLatin1String("/run/user/1000/")));
    const QStringList others = {SingleInstance::serverName(x1, 1000),
                                SingleInstance::serverName(wayland, 1000),
                                SingleInstance::serverName(x0, 1001)};
    for (const QString& other : others) {
        QVERIFY2(other != name, qPrintable(other));
        QVERIFY2(!other.section(QLatin1Char('/'), -1).contains(QLatin1Char(':')),
                 qPrintable(other));
    }
    // Without a runtime folder the user's id keeps the name apart in the shared folder.
    QVERIFY(SingleInstance::serverName(noRuntime, 1000) !=
            SingleInstance::serverName(noRuntime, 1001));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
