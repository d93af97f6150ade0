#include "AppInfo.h"
#include "Twips.h"
#include "frmAbout.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

class TestAboutBox : public QObject {
    Q_OBJECT
private slots:
    void layoutFollowsNote_data();
    void layoutFollowsNote();
    void fillsLinesFromVersionMetadata();
    void iconIsOptional();
    void okAndEscClose();
};

void TestAboutBox::layoutFollowsNote_data() {
    // The note label is designed one line high (195 twips); what lies below it moves by
    // the difference between that and the height its wrapped text needs.
    QTest::addColumn<QVariant>("note");
    QTest::addColumn<int>("change");
    QTest::newRow("no note") << QVariant() << -195;
    QTest::newRow("empty text") << QVariant(QString()) << -195;
    QTest::newRow("not text") << QVariant(42) << -195;
    QTest::newRow("one line") << QVariant(QStringLiteral("Questions or comments")) << 0;
    // The About menu item's note: two lines, neither long enough to wrap.
    QTest::newRow("menu note") << QVariant(QStringLiteral("Questions or comments, please Email: "
                                                          "\r\n") +
                                           QLatin1String(AppInfo::ContactLine))
                               << 195;
    QTest::newRow("wrapped at the label's width")
        << QVariant(QStringLiteral("Questions or comments about this program are welcome by mail"))
        << 195;
}

void TestAboutBox::layoutFollowsNote() {
    QFETCH(QVariant, note);
    QFETCH(int, change);
    frmAbout box;

    box.Prepare(QIcon(), note);

    auto* button = box.findChild<QPushButton*>(QStringLiteral("Command1"));
    auto* label = box.findChild<QLabel*>(QStringLiteral("Label7"));
    QVERIFY(button && label);
    QCOMPARE(button->geometry(), twipsRect(3240, 2040 + change, 1335, 375));
    for (const char* name : {"Line1_0", "Line1_1"}) {
        auto* line = box.findChild<QFrame*>(QLatin1String(name));
        QVERIFY(line);
        QCOMPARE(line->geometry(),
                 QRect(twips(840), twips(1080 + change), twips(4550) - twips(840), 1));
    }
    QCOMPARE(box.size(), QSize(twips(4785), twips(2535 + change)));
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QCOMPARE(label->isHidden(), change == -195);
    if (!label->isHidden())
        QCOMPARE(label->geometry(), twipsRect(840, 1440, 3705, 195 + change));
    // Nothing above the note moves.
    QCOMPARE(box.findChild<QLabel*>(QStringLiteral("Label3"))->geometry(),
             twipsRect(840, 600, 3735, 255));

    // Centred with its final size.
    const QRect screen = box.screen()->geometry();
    QCOMPARE(box.pos(), QPoint(screen.left() + (screen.width() - box.width()) / 2,
                               screen.top() + (screen.height() - box.height()) / 2));
}

void TestAboutBox::fillsLinesFromVersionMetadata() {
    frmAbout box;
    box.Prepare(QIcon(), QVariant());

    QCOMPARE(box.windowTitle(), QStringLiteral("About Cirrovane"));
    QCOMPARE(box.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Cirrovane    Version %1.%2.%3")
                 .arg(AppInfo::Major)
                 .arg(AppInfo::Minor)
                 .arg(AppInfo::Revision));
    QCOMPARE(box.findChild<QLabel*>(QStringLiteral("Label2"))->text(),
             QLatin1String(AppInfo::LegalCopyright));
    QCOMPARE(box.findChild<QLabel*>(QStringLiteral("Label3"))->text(),
             QLatin1String(AppInfo::CompanyName) + QStringLiteral(", Author of ") +
                 QLatin1String(AppInfo::LegalTrademarks));
    QCOMPARE(box.findChild<QPushButton*>(QStringLiteral("Command1"))->text(),
             QStringLiteral("&Ok"));
}

void TestAboutBox::iconIsOptional() {
    frmAbout plain;
    const qint64 defaultIcon = plain.windowIcon().cacheKey();
    plain.Prepare(QIcon(), QStringLiteral("note"));
    QCOMPARE(plain.windowIcon().cacheKey(), defaultIcon);
    QVERIFY(plain.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());

    QPixmap picture(32, 32);
    picture.fill(Qt::blue);
    const QIcon icon(picture);
    frmAbout withIcon;
    withIcon.Prepare(icon, QStringLiteral("note"));
    QCOMPARE(withIcon.windowIcon().cacheKey(), icon.cacheKey());
    QCOMPARE(withIcon.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().toImage(),
             picture.toImage());
}

void TestAboutBox::okAndEscClose() {
    // AboutForm blocks until the box is closed: Esc closes it.
    frmAbout box;
    QTimer::singleShot(0, &box, [&box] {
        QVERIFY(box.isModal() && box.isVisible());
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    box.AboutForm(QIcon(), QVariant());
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Rejected));

    frmAbout again;
    QTimer::singleShot(0, &again, [&again] {
        QTest::mouseClick(again.findChild<QPushButton*>(QStringLiteral("Command1")),
                          Qt::LeftButton);
    });
    again.AboutForm(QIcon(), QStringLiteral("note"));
    QCOMPARE(again.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestAboutBox)
#include "test_about_box.moc"
