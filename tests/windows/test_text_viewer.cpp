#include "Twips.h"
#include "frmText.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

class TestTextViewer : public QObject {
    Q_OBJECT
private slots:
    void initShowsTextInColour_data();
    void initShowsTextInColour();
    void clickOnTextClosesAndSelectsButton();
    void coversMainWindowAndSecondInitStaysInPlace();
    void textBoxKeepsDesignedPlaceAndFont();

private:
    static void closeByClick(frmText* viewer) {
        QTest::mouseClick(viewer->txtOutput->viewport(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void TestTextViewer::initShowsTextInColour_data() {
    QTest::addColumn<quint32>("vbColor");
    QTest::addColumn<int>("wb");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("full text, black") << quint32(0) << 8 << QColor(Qt::black);
    QTest::newRow("statement, red") << quint32(255) << 20 << QColor(Qt::red);
    QTest::newRow("bytes are blue, green, red")
        << quint32(0x00336699) << 0 << QColor(0x99, 0x66, 0x33);
}

void TestTextViewer::initShowsTextInColour() {
    QFETCH(quint32, vbColor);
    QFETCH(int, wb);
    QFETCH(QColor, shown);
    QWidget main;
    auto* viewer = new frmText(&main);

    viewer->Init(QStringLiteral("SPECIAL WEATHER STATEMENT\r\nHEAVY SNOW.\r\n"), vbColor, wb);

    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->WhichButton, wb);
    QCOMPARE(viewer->txtOutput->palette().color(QPalette::Text), shown);
    // CR LF ends one line, not two.
    QCOMPARE(viewer->txtOutput->toPlainText(),
             QStringLiteral("SPECIAL WEATHER STATEMENT\nHEAVY SNOW.\n"));
    QVERIFY(!viewer->txtOutput->isReadOnly());
}

void TestTextViewer::clickOnTextClosesAndSelectsButton() {
    QWidget main;
    QPointer<frmText> viewer = new frmText(&main);
    QSignalSpy closed(viewer.data(), &frmText::closedSelecting);
    viewer->Init(QStringLiteral("text"), 0, 8);

    QTest::mouseClick(viewer->txtOutput->verticalScrollBar(), Qt::LeftButton);
    QVERIFY(viewer->isVisible()); // scrolling is not a click on the text

    closeByClick(viewer);
    QVERIFY(viewer.isNull());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toInt(), 8);
}

void TestTextViewer::coversMainWindowAndSecondInitStaysInPlace() {
    QWidget main;
    main.setGeometry(100, 80, 611, 378);
    main.show();
    main.setGeometry(140, 60, 700, 420); // moved and resized before the viewer opens
    QPointer<frmText> viewer = new frmText(&main);
    QSignalSpy closed(viewer.data(), &frmText::closedSelecting);
    viewer->Init(QStringLiteral("full text"), 0, 4);
    const QRect covered = main.frameGeometry();
    QCOMPARE(viewer->frameGeometry(), covered);

    main.setGeometry(10, 10, 500, 300);
    viewer->Init(QStringLiteral("statement"), 255, 12);

    QCOMPARE(viewer->frameGeometry(), covered);
    QCOMPARE(viewer->txtOutput->toPlainText(), QStringLiteral("statement"));
    QCOMPARE(viewer->txtOutput->palette().color(QPalette::Text), QColor(Qt::red));
    closeByClick(viewer);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toInt(), 12);
}

void TestTextViewer::textBoxKeepsDesignedPlaceAndFont() {
    QWidget main;
    main.resize(300, 200);
    auto* viewer = new frmText(&main);
    viewer->Init(QString(), 0, 0);
    viewer->resize(900, 700);

    QCOMPARE(viewer->txtOutput->geometry(), twipsRect(0, 0, 9255, 6015));
    QCOMPARE(viewer->txtOutput->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QFontInfo font(viewer->txtOutput->font());
    QVERIFY(font.fixedPitch());
    QCOMPARE(font.pointSize(), 9);
}

QTEST_MAIN(TestTextViewer)
#include "test_text_viewer.moc"
