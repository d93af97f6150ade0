// The layout's faces, their stand-ins, and the system faces when neither is there.

#include "DesignFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

class TestDesignFont : public QObject {
    Q_OBJECT
private slots:
    void fallsBackAtTheSameSize_data();
    void fallsBackAtTheSameSize();
};

void TestDesignFont::fallsBackAtTheSameSize_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QStringList>("acceptable"); // in order of preference; the first one installed
    QTest::addColumn<bool>("fixedPitch");
    const QString sans = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    const QString mono = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    QTest::newRow("window face") << QStringLiteral("MS Sans Serif") << 8
                                 << QStringList{QStringLiteral("MS Sans Serif"),
                                                QStringLiteral("Liberation Sans"),
                                                QStringLiteral("DejaVu Sans"), sans}
                                 << false;
    QTest::newRow("row face") << QStringLiteral("MS Sans Serif") << 12
                              << QStringList{QStringLiteral("MS Sans Serif"),
                                             QStringLiteral("Liberation Sans"),
                                             QStringLiteral("DejaVu Sans"), sans}
                              << false;
    QTest::newRow("viewer face") << QStringLiteral("Courier New") << 9
                                 << QStringList{QStringLiteral("Courier New"),
                                                QStringLiteral("Liberation Mono"),
                                                QStringLiteral("DejaVu Sans Mono"), mono}
                                 << true;
    QTest::newRow("unknown face") << QStringLiteral("No Such Face 7f3a") << 10 << QStringList{sans}
                                  << false;
}

void TestDesignFont::fallsBackAtTheSameSize() {
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(QStringList, acceptable);
    QFETCH(bool, fixedPitch);
    const QFontInfo info(DesignFont(family, pointSize));
    QCOMPARE(info.pointSize(), pointSize);
    // The first of the acceptable faces that this machine has is the one used.
    const auto firstInstalled =
        std::find_if(acceptable.cbegin(), acceptable.cend(),
                     [](const QString& f) { return QFontDatabase::hasFamily(f); });
    QVERIFY(firstInstalled != acceptable.cend());
    QCOMPARE(info.family(), *firstInstalled);
    QCOMPARE(info.fixedPitch(), fixedPitch);
}

QTEST_MAIN(TestDesignFont)
#include "test_designfont.moc"
