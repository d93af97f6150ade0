#include "LocationsFile.h"
#include "TestFiles.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace cirrovane;

namespace {

// Each record as "state|city|key", so a table row can list them.
QStringList Flatten(const std::vector<LocationRecord>& records) {
    QStringList out;
    for (const auto& r : records) {
        const std::string flat = r.state + '|' + r.city + '|' + r.key;
        out << QString::fromLatin1(flat.data(), qsizetype(flat.size()));
    }
    return out;
}

QStringList Read(const QByteArray& bytes) {
    return Flatten(ReadLocations(std::string_view(bytes.constData(), bytes.size())));
}

} // namespace

class TestLocationsFile : public QObject {
    Q_OBJECT

private slots:
    void read_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("records");
        const QStringList lakeview{"Vermont|Lakeview|LKV"};
        QTest::newRow("quoted") << QByteArray("\"Vermont\",\"Lakeview\",\"LKV\"\n") << lakeview;
        QTest::newRow("bare, no final line end") << QByteArray("Vermont,Lakeview,LKV") << lakeview;
        QTest::newRow("CR LF") << QByteArray("Vermont,Lakeview,LKV\r\nTexas,Austin,AUS\r\n")
                               << QStringList{"Vermont|Lakeview|LKV", "Texas|Austin|AUS"};
        QTest::newRow("byte order mark")
            << QByteArray("\xEF\xBB\xBFVermont,Lakeview,LKV\n") << lakeview;
        QTest::newRow("comma inside quotes") << QByteArray("Texas,\"Dallas, Love Field\",DAL\n")
                                             << QStringList{"Texas|Dallas, Love Field|DAL"};
        QTest::newRow("doubled quote") << QByteArray("Texas,\"The \"\"Big\"\" D\",DAL\n")
                                       << QStringList{"Texas|The \"Big\" D|DAL"};
        QTest::newRow("blanks around fields")
            << QByteArray("  Vermont ,\t\"Lakeview\" , LKV \n") << lakeview;
        QTest::newRow("blank and short lines skipped")
            << QByteArray("\n  \r\nVermont,Lakeview\n\"Texas\"\nVermont,Lakeview,LKV\n")
            << lakeview;
        QTest::newRow("extra fields ignored")
            << QByteArray("Vermont,Lakeview,LKV,extra,\"more\"\n") << lakeview;
        QTest::newRow("empty fields kept") << QByteArray(",,\n") << QStringList{"||"};
        QTest::newRow("unclosed quote ends at the line end")
            << QByteArray("Texas,\"Austin,AUS\nVermont,Lakeview,LKV\n") << lakeview;
        QTest::newRow("unclosed quote as the last field")
            << QByteArray("Texas,Austin,\"AU") << QStringList{"Texas|Austin|AU"};
        QTest::newRow("text after closing quote dropped")
            << QByteArray("\"Verm\"ont,Lakeview,LKV\n") << QStringList{"Verm|Lakeview|LKV"};
        QTest::newRow("quote inside a bare field")
            << QByteArray("Vermont,Lake\"view,LKV\n") << QStringList{"Vermont|Lake\"view|LKV"};
        QTest::newRow("lone CR stays in the field")
            << QByteArray("Vermont,Lake\rview,LKV\n") << QStringList{"Vermont|Lake\rview|LKV"};
        QTest::newRow("NUL and high bytes")
            << QByteArray("V\0t,\xFF\xFE,K\x80Y\n", 11)
            << QStringList{QString::fromLatin1("V\0t|\xFF\xFE|K\x80Y", 10)};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }

    void read() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, records);
        QCOMPARE(Read(bytes), records);
    }

    // The list shipped with the application: one well-formed record a line, every state
    // and the District of Columbia in one alphabetical run each, and unique keys.
    void shippedFile() {
        const QByteArray bytes =
            cirrovane::test::ReadFile(QStringLiteral(CIRROVANE_SHIPPED_LOCATIONS));
        QVERIFY(bytes.endsWith('\n'));
        QVERIFY(!bytes.contains('\r'));

        const QRegularExpression line(
            QStringLiteral("^\"[^\",]+\",\"[^\",]+\",\"[A-Z0-9][A-Z0-9][A-Z0-9]\"$"));
        const QList<QByteArray> lines = bytes.chopped(1).split('\n');
        for (const QByteArray& l : lines)
            QVERIFY2(line.match(QString::fromUtf8(l)).hasMatch(), l.constData());

        const auto records = ReadLocations(std::string_view(bytes.constData(), bytes.size()));
        QCOMPARE(qsizetype(records.size()), lines.size());

        QStringList states;
        QSet<QString> keys;
        for (const auto& r : records) {
            const QString state = QString::fromStdString(r.state);
            if (states.isEmpty() || states.last() != state) {
                QVERIFY2(!states.contains(state), qPrintable(state + " appears twice"));
                states << state;
            }
            const QString key = QString::fromStdString(r.key);
            QVERIFY2(!keys.contains(key), qPrintable(key + " is not unique"));
            keys.insert(key);
        }
        QCOMPARE(states.size(), 51);
        QVERIFY(states.contains(QStringLiteral("District of Columbia")));
        QVERIFY(!states.contains(QStringLiteral("United States")));
        QStringList sorted = states;
        sorted.sort();
        QCOMPARE(states, sorted);
        for (const QString& state : states)
            QVERIFY(!keys.contains(state));
    }
};

QTEST_APPLESS_MAIN(TestLocationsFile)
#include "test_locations_file.moc"
