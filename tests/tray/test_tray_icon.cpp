#include "RecordingTrayService.h"
#include "SystemTrayService.h"
#include "frmTrayIcon.h"

#include <QRegularExpression>
#include <QtTest>
#include <functional>
#include <memory>

// Stands in for the main window: receives the forwarded messages by name.
class RecordingOwner : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void TrayIconCallback(int msg) {
        received << msg;
        if (during)
            during(msg);
    }
    QList<int> received;
    std::function<void(int)> during;
};

class TestTrayIcon : public QObject {
    Q_OBJECT
private slots:
    void firstUpdateAddsLaterOnesModify();
    void removesOnlyWhatIsShown();
    void tooltipIsCaptionCutTo63_data();
    void tooltipIsCaptionCutTo63();
    void forwardsOnlyButtonMessages_data();
    void forwardsOnlyButtonMessages();
    void dropsNotificationsWhileForwarding();
    void missingReceiverIsIgnoredSilently();
    void closingOrDestroyingRemovesIcon();
    void ownerMayDestroyTrayWindowInCallback();
    void activationReasonsMapToMouseMessages_data();
    void activationReasonsMapToMouseMessages();
    void withoutTrayHostEveryCallIsQuiet();
};

void TestTrayIcon::firstUpdateAddsLaterOnesModify() {
    RecordingTrayService service;
    frmTrayIcon tray(service);
    const QIcon icon(QPixmap(16, 16));
    tray.setWindowIcon(icon);

    tray.setWindowTitle(QStringLiteral("N/A, N/A"));
    tray.Update(true);
    QVERIFY(tray.ShowTray);
    tray.setWindowTitle(QStringLiteral("Partly Cloudy, 71"));
    tray.Update(true);
    tray.setWindowTitle(QStringLiteral("Rain, 55"));
    tray.Update(true);

    QCOMPARE(service.calls, (QList<QString>{QStringLiteral("add N/A, N/A"),
                                            QStringLiteral("modify Partly Cloudy, 71"),
                                            QStringLiteral("modify Rain, 55")}));
    QCOMPARE(service.lastIcon.cacheKey(), tray.windowIcon().cacheKey());
}

void TestTrayIcon::removesOnlyWhatIsShown() {
    RecordingTrayService service;
    frmTrayIcon tray(service);

    tray.Update(false);
    QVERIFY(service.calls.isEmpty());

    tray.Update(true);
    tray.Update(false);
    tray.Update(false);
    tray.Update(true); // shown again after a removal: a fresh add
    QCOMPARE(service.calls, (QList<QString>{QStringLiteral("add "), QStringLiteral("remove"),
                                            QStringLiteral("add ")}));
    QVERIFY(tray.ShowTray);
}

void TestTrayIcon::tooltipIsCaptionCutTo63_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tip");
    const QString sixtyThree(63, QLatin1Char('x'));
    QTest::newRow("short") << QStringLiteral("Sunny, 80") << QStringLiteral("Sunny, 80");
    QTest::newRow("62") << sixtyThree.left(62) << sixtyThree.left(62);
    QTest::newRow("63") << sixtyThree << sixtyThree;
    QTest::newRow("64") << sixtyThree + QLatin1Char('y') << sixtyThree;
    QTest::newRow("120") << sixtyThree + QString(57, QLatin1Char('z')) << sixtyThree;
}

void TestTrayIcon::tooltipIsCaptionCutTo63() {
    QFETCH(QString, caption);
    QFETCH(QString, tip);
    RecordingTrayService service;
    frmTrayIcon tray(service);
    tray.setWindowTitle(caption);
    tray.Update(true);
    tray.Update(true);
    QCOMPARE(service.calls,
             (QList<QString>{QStringLiteral("add ") + tip, QStringLiteral("modify ") + tip}));
}

void TestTrayIcon::forwardsOnlyButtonMessages_data() {
    QTest::addColumn<int>("message");
    QTest::addColumn<bool>("forwarded");
    QTest::newRow("mouse move 512") << 512 << false;
    QTest::newRow("left press 513") << 513 << true;
    QTest::newRow("left double 515") << 515 << true;
    QTest::newRow("right press 516") << 516 << true;
    QTest::newRow("right double 518") << 518 << true;
    QTest::newRow("519") << 519 << false;
    QTest::newRow("0") << 0 << false;
}

void TestTrayIcon::forwardsOnlyButtonMessages() {
    QFETCH(int, message);
    QFETCH(bool, forwarded);
    RecordingTrayService service;
    frmTrayIcon tray(service);
    RecordingOwner owner;
    tray.SetCallback(&owner);

    service.onNotify(message); // the way the notification area delivers

    QCOMPARE(owner.received, forwarded ? QList<int>{message} : QList<int>{});
    QCOMPARE(tray.LastMouseMessage(), message);
}

void TestTrayIcon::dropsNotificationsWhileForwarding() {
    RecordingTrayService service;
    frmTrayIcon tray(service);
    RecordingOwner owner;
    tray.SetCallback(&owner);
    // The popup menu's own event loop lets the release and a second press in meanwhile.
    owner.during = [&](int msg) {
        if (msg == 516) {
            tray.notify(517);
            tray.notify(516);
            QCOMPARE(tray.LastMouseMessage(), 516);
        }
    };

    tray.notify(516);
    tray.notify(514);

    QCOMPARE(owner.received, (QList<int>{516, 514}));
}

void TestTrayIcon::missingReceiverIsIgnoredSilently() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    RecordingTrayService service;
    frmTrayIcon tray(service);

    tray.notify(516); // no owner yet

    QObject plain; // an owner without TrayIconCallback
    tray.SetCallback(&plain);
    tray.notify(516);

    {
        RecordingOwner gone;
        tray.SetCallback(&gone);
    }
    tray.notify(516); // the owner has been destroyed

    RecordingOwner owner; // and the forwarding still works afterwards
    tray.SetCallback(&owner);
    tray.notify(513);
    QCOMPARE(owner.received, QList<int>{513});
}

void TestTrayIcon::closingOrDestroyingRemovesIcon() {
    RecordingTrayService service;
    {
        frmTrayIcon tray(service);
        tray.Update(true);
        tray.close();
        QVERIFY(!tray.ShowTray);
    }
    {
        frmTrayIcon tray(service);
        tray.Update(true);
    }
    QCOMPARE(service.calls, (QList<QString>{QStringLiteral("add "), QStringLiteral("remove"),
                                            QStringLiteral("add "), QStringLiteral("remove")}));
    QVERIFY(!service.onNotify); // nothing left to deliver to
}

void TestTrayIcon::ownerMayDestroyTrayWindowInCallback() {
    RecordingTrayService service;
    auto tray = std::make_unique<frmTrayIcon>(service);
    tray->Update(true);
    RecordingOwner owner;
    tray->SetCallback(&owner);
    owner.during = [&](int) { tray.reset(); }; // Quit chosen from the menu

    service.onNotify(516);

    QCOMPARE(owner.received, QList<int>{516});
    QCOMPARE(service.calls, (QList<QString>{QStringLiteral("add "), QStringLiteral("remove")}));
}

void TestTrayIcon::activationReasonsMapToMouseMessages_data() {
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<QList<int>>("messages");
    QTest::newRow("left click") << QSystemTrayIcon::Trigger << QList<int>{513, 514};
    QTest::newRow("right click") << QSystemTrayIcon::Context << QList<int>{516, 517};
    QTest::newRow("double click") << QSystemTrayIcon::DoubleClick << QList<int>{515};
    QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << QList<int>{};
}

void TestTrayIcon::activationReasonsMapToMouseMessages() {
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(QList<int>, messages);
    QCOMPARE(SystemTrayService::messagesFor(reason), messages);
}

void TestTrayIcon::withoutTrayHostEveryCallIsQuiet() {
    // The offscreen platform has no notification area, like a desktop without a tray.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    SystemTrayService service;
    frmTrayIcon tray(service);
    tray.setWindowTitle(QStringLiteral("Sunny, 80"));
    tray.Update(true);
    tray.Update(true);
    tray.close();
    QVERIFY(!tray.ShowTray);
}

QTEST_MAIN(TestTrayIcon)
#include "test_tray_icon.moc"
