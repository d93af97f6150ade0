// The station-id list the gateway reads, checked through the gateway's own reader against
// the city list and the README.

#include "LocationsFile.h"
#include "StationIds.h"
#include "TestFiles.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

using namespace cirrovane;
using cirrovane::gateway::ReadStationIds;
using cirrovane::test::ReadFile;

namespace {

// City codes no public list confirmed a station id for; the README names the same codes.
const QStringList kLeftOut{};

// Codes in the contiguous states whose station is not K and the code: the city's own
// field goes by another name (Marquette's by Sawyer at Gwinn, Yuma's by the air station).
const QHash<QString, QString> kOtherNames{
    {QStringLiteral("MQT"), QStringLiteral("KSAW")},
    {QStringLiteral("YUM"), QStringLiteral("KNYL")},
};

// The first letter every station id in the state takes.
QChar StationPrefix(const QString& state) {
    static const QSet<QString> pacific{"Alaska", "Hawaii", "Guam", "American Samoa",
                                       "Northern Mariana Islands"};
    static const QSet<QString> caribbean{"Puerto Rico", "Virgin Islands", "U.S. Virgin Islands"};
    if (pacific.contains(state))
        return u'P';
    if (caribbean.contains(state))
        return u'T';
    return u'K';
}

// Everything wrong with a station list against a locations file, in reading order.
QStringList Problems(const QByteArray& stations, const QByteArray& locations,
                     const QStringList& leftOut, const QHash<QString, QString>& otherNames) {
    QHash<QString, QString> stateOf;
    QStringList codes;
    for (const auto& r : ReadLocations(std::string_view(locations.constData(), locations.size()))) {
        const QString code = QString::fromStdString(r.key);
        stateOf.insert(code, QString::fromStdString(r.state));
        codes << code;
    }

    QStringList problems;
    QSet<QString> mapped;
    int number = 0;
    for (const QByteArray& line : stations.split('\n')) {
        ++number;
        if (line.trimmed().isEmpty() || line.trimmed().startsWith('#'))
            continue;
        // Each record through the gateway's reader alone: one it drops is a city without
        // weather, and a code it reads twice keeps only one of its ids.
        const QHash<QString, QString> read = ReadStationIds(line);
        if (read.isEmpty()) {
            problems << QStringLiteral("line %1 gives the gateway no station id: %2")
                            .arg(number)
                            .arg(QString::fromUtf8(line));
            continue;
        }
        const QString code = read.constBegin().key();
        const QString station = read.constBegin().value();
        if (mapped.contains(code))
            problems << code + QStringLiteral(" appears twice");
        mapped.insert(code);
        if (!stateOf.contains(code)) {
            problems << code + QStringLiteral(" is not in the locations file");
            continue;
        }
        const QString state = stateOf.value(code);
        const QChar prefix = StationPrefix(state);
        if (station.front() != prefix)
            problems << QStringLiteral("%1: %2 does not start with %3 as stations in %4 do")
                            .arg(code, station, prefix, state);
        else if (const QString named = otherNames.value(code, u'K' + code);
                 prefix == u'K' && station != named)
            problems << QStringLiteral("%1: %2 is not %3").arg(code, station, named);
    }
    for (const QString& code : codes) {
        if (mapped.contains(code) && leftOut.contains(code))
            problems << code + QStringLiteral(" has an id but is listed as left out");
        else if (!mapped.contains(code) && !leftOut.contains(code))
            problems << code + QStringLiteral(" has no id and is not listed as left out");
    }
    return problems;
}

// The codes, in backquotes, that the README's "Codes left out" line names.
QStringList ReadmeLeftOut(const QByteArray& readme, bool* found) {
    *found = false;
    static const QRegularExpression code(QStringLiteral("`([A-Z0-9]{3})`"));
    for (const QByteArray& bytes : readme.split('\n')) {
        const QString line = QString::fromUtf8(bytes);
        if (!line.startsWith(QStringLiteral("Codes left out")))
            continue;
        *found = true;
        QStringList codes;
        for (const auto& match : code.globalMatch(line))
            codes << match.captured(1);
        return codes;
    }
    return {};
}

} // namespace

class TestStationIds : public QObject {
    Q_OBJECT

private slots:
    void problems_data() {
        QTest::addColumn<QByteArray>("stations");
        QTest::addColumn<QStringList>("leftOut");
        QTest::addColumn<QStringList>("problems");
        const QByteArray good("# source\n\nBOS,KBOS\nANC,PANC\nSJU,TJSJ\nMQT,KSAW\n");
        QTest::newRow("comments, blank lines, each region's prefix")
            << good << QStringList{} << QStringList{};
        QTest::newRow("not a record")
            << QByteArray("BOS KBOS\nANC,PANC\nSJU,TJSJ\nMQT,KSAW\n") << QStringList{}
            << QStringList{"line 1 gives the gateway no station id: BOS KBOS",
                           "BOS has no id and is not listed as left out"};
        QTest::newRow("lower case, long and short ids")
            << QByteArray("BOS,kbos\nANC,PANCX\nSJU,TJS\nMQT,KSAW\n") << QStringList{}
            << QStringList{"line 1 gives the gateway no station id: BOS,kbos",
                           "line 2 gives the gateway no station id: ANC,PANCX",
                           "line 3 gives the gateway no station id: SJU,TJS",
                           "BOS has no id and is not listed as left out",
                           "ANC has no id and is not listed as left out",
                           "SJU has no id and is not listed as left out"};
        QTest::newRow("K in Alaska and Puerto Rico")
            << QByteArray("BOS,KBOS\nANC,KANC\nSJU,KSJU\nMQT,KSAW\n") << QStringList{}
            << QStringList{"ANC: KANC does not start with P as stations in Alaska do",
                           "SJU: KSJU does not start with T as stations in Puerto Rico do"};
        QTest::newRow("not the field the code names")
            << QByteArray("BOS,KBED\nANC,PANC\nSJU,TJSJ\nMQT,KMQT\n") << QStringList{}
            << QStringList{"BOS: KBED is not KBOS", "MQT: KMQT is not KSAW"};
        QTest::newRow("unknown and repeated codes")
            << good + "XYZ,KXYZ\nBOS,KBOS\n"
            << QStringList{}
            << QStringList{"XYZ is not in the locations file", "BOS appears twice"};
        QTest::newRow("code missing, and not listed")
            << QByteArray("BOS,KBOS\nANC,PANC\nMQT,KSAW\n") << QStringList{}
            << QStringList{"SJU has no id and is not listed as left out"};
        QTest::newRow("code missing, listed")
            << QByteArray("BOS,KBOS\nANC,PANC\nMQT,KSAW\n") << QStringList{"SJU"} << QStringList{};
        QTest::newRow("listed but mapped")
            << good << QStringList{"BOS"} << QStringList{"BOS has an id but is listed as left out"};
    }

    void problems() {
        QFETCH(QByteArray, stations);
        QFETCH(QStringList, leftOut);
        QFETCH(QStringList, problems);
        const QByteArray locations("\"Massachusetts\",\"Boston\",\"BOS\"\n"
                                   "\"Alaska\",\"Anchorage\",\"ANC\"\n"
                                   "\"Puerto Rico\",\"San Juan\",\"SJU\"\n"
                                   "\"Michigan\",\"Marquette\",\"MQT\"\n");
        const QHash<QString, QString> otherNames{{"MQT", "KSAW"}};
        QCOMPARE(Problems(stations, locations, leftOut, otherNames), problems);
    }

    // The list installed beside the city list: UTF-8 text with LF line ends, and every
    // city either mapped once to a well-formed id or named as left out.
    void shippedFile() {
        const QByteArray stations = ReadFile(QStringLiteral(CIRROVANE_SHIPPED_STATIONS));
        QVERIFY(stations.endsWith('\n'));
        QVERIFY(!stations.contains('\r'));
        QStringDecoder utf8(QStringDecoder::Utf8);
        [[maybe_unused]] const QString text = utf8(stations);
        QVERIFY(!utf8.hasError());

        const QStringList problems = Problems(
            stations, ReadFile(QStringLiteral(CIRROVANE_SHIPPED_LOCATIONS)), kLeftOut, kOtherNames);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void readmeNamesTheSameLeftOutCodes() {
        bool found = false;
        QStringList named = ReadmeLeftOut(ReadFile(QStringLiteral(CIRROVANE_README)), &found);
        QVERIFY2(found, "README has no \"Codes left out\" line");
        QStringList held = kLeftOut;
        named.sort();
        held.sort();
        QCOMPARE(named, held);
    }
};

QTEST_APPLESS_MAIN(TestStationIds)
#include "test_station_ids.moc"
