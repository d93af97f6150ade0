#include "CityEntry.h"

#include <QTest>

using namespace cirrovane;

class TestCityEntry : public QObject {
    Q_OBJECT

private slots:
    void makeEntry() {
        QCOMPARE(MakeCityEntry("Lakeview", "Vermont", "LKV"),
                 std::string("Lakeview, Vermont [LKV]"));
    }

    void decode_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("plain") << "Lakeview, Vermont [LKV]"
                               << "Lakeview"
                               << "LKV";
        QTest::newRow("comma in name") << "Dallas, Love Field, Texas [DAL]"
                                       << "Dallas"
                                       << "DAL";
        QTest::newRow("bracket in name") << "Odd [x], Texas [DAL]"
                                         << "Odd [x]"
                                         << "x],";
        QTest::newRow("no bracket") << "Lakeview, Vermont"
                                    << "Lakeview"
                                    << "Lak";
        QTest::newRow("no comma") << "Lakeview [LKV]"
                                  << "Lakeview [LKV]"
                                  << "LKV";
        QTest::newRow("longer key") << "Lakeview, Vermont [LKVX]"
                                    << "Lakeview"
                                    << "LKV";
        QTest::newRow("shorter key") << "Lakeview, Vermont [LK]"
                                     << "Lakeview"
                                     << "LK]";
        QTest::newRow("entry ends after bracket") << "Lakeview, Vermont [L"
                                                  << "Lakeview"
                                                  << "L";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        // Entries are UTF-8; a code is three characters, never three bytes.
        QTest::newRow("accented code") << "Zürich, Zürich [ZÜR]"
                                       << "Zürich"
                                       << "ZÜR";
        QTest::newRow("accent as third character") << "Abc, Def [ABÜX]"
                                                   << "Abc"
                                                   << "ABÜ";
        QTest::newRow("non-Latin-1 code") << "Łódź, Łódzkie [ŁÓD]"
                                          << "Łódź"
                                          << "ŁÓD";
        QTest::newRow("four-byte character") << "Odd, Place [😀AB]"
                                             << "Odd"
                                             << "😀AB";
    }

    void decode() {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QFETCH(QString, code);
        const std::string text = entry.toStdString();
        QCOMPARE(QString::fromStdString(CityEntryName(text)), name);
        QCOMPARE(QString::fromStdString(CityEntryCode(text)), code);
    }

    void count_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("three") << "3" << 3;
        QTest::newRow("six") << "6" << 6;
        QTest::newRow("seven") << "7" << 6;
        QTest::newRow("leading zero") << "04" << 4;
        QTest::newRow("overflow") << "99999999999999999999" << 0;
        QTest::newRow("negative") << "-1" << 0;
        QTest::newRow("plus sign") << "+2" << 0;
        QTest::newRow("leading space") << " 2" << 0;
        QTest::newRow("trailing letter") << "2x" << 0;
        QTest::newRow("letters") << "abc" << 0;
    }

    void count() {
        QFETCH(QString, stored);
        QFETCH(int, count);
        QCOMPARE(CityCount(stored.toStdString()), count);
    }
};

QTEST_APPLESS_MAIN(TestCityEntry)
#include "test_city_entry.moc"
