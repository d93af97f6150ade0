#include "AppIcon.h"

#include <QtTest>

class TestAppIcon : public QObject {
    Q_OBJECT
private slots:
    void loadsFromResources();
};

void TestAppIcon::loadsFromResources() {
    const QIcon icon = AppIcon();
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY2(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32)),
             qPrintable(QDebug::toString(sizes)));
    const QImage small(QStringLiteral(":/icons/cirrovane-16.png"));
    QVERIFY(!small.isNull());
    QCOMPARE(icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             small.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    QCOMPARE(icon.pixmap(128, 128).size(), QSize(128, 128)); // drawn from the SVG
}

QTEST_MAIN(TestAppIcon)
#include "test_app_icon.moc"
