// The sample reports must read back through the app's own report readers exactly as
// they were written: header, observation line, forecast periods, statement, extended
// forecast. A framing that is off by one character shows up here as a lost or extra
// character in a box or the statement.

#include "AsciiText.h"
#include "CurrentConditions.h"
#include "ForecastSections.h"
#include "SampleDate.h"
#include "SampleFiles.h"
#include "SampleReport.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace cirrovane;
using namespace cirrovane::samplegen;

namespace {

const std::vector<LocationRecord>& ShippedStations() {
    static const std::vector<LocationRecord> stations = [] {
        return ReadLocations(
            test::ReadFile(QStringLiteral(CIRROVANE_LOCATIONS_FILE)).toStdString());
    }();
    return stations;
}

std::chrono::year_month_day Date(const char* iso) {
    return *ParseIsoDate(iso);
}

// The box heading the forecast reader makes of a written period heading.
std::string BoxHeading(std::string heading) {
    if (heading == "THIS AFTERNOON")
        heading = "AFTERNOON";
    std::string out = " " + heading.substr(0, 1);
    for (char c : heading.substr(1))
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out + "...";
}

// ASCII, every line ended by CR LF and shorter than 1023 bytes (a Gopher server may break
// longer lines).
QString LayoutFault(const std::string& text) {
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            if (i == 0 || text[i - 1] != '\r')
                return QStringLiteral("LF without CR at %1").arg(i);
            if (i - 1 - lineStart >= 1023)
                return QStringLiteral("line of %1 bytes at %2").arg(i - 1 - lineStart).arg(i);
            lineStart = i + 1;
        } else if (c == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                return QStringLiteral("CR without LF at %1").arg(i);
        } else if (c < 32 || c > 126) {
            return QStringLiteral("byte %1 at %2").arg(c).arg(i);
        }
    }
    if (lineStart != text.size())
        return QStringLiteral("last line has no line end");
    return {};
}

} // namespace

class SampleGenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ShippedStations().size() > 100); }

    void readsBack_data() {
        QTest::addColumn<int>("station");
        QTest::addColumn<QString>("date");
        // A winter Monday and a summer Saturday, whose following days wrap past Sunday.
        for (const char* date : {"1997-02-03", "2025-07-05"}) {
            for (std::size_t i = 0; i < ShippedStations().size(); ++i)
                QTest::addRow("%s %s", ShippedStations()[i].key.c_str(), date)
                    << static_cast<int>(i) << QString::fromLatin1(date);
        }
    }

    void readsBack() {
        QFETCH(int, station);
        QFETCH(QString, date);
        const auto day = Date(date.toLatin1().constData());
        const LocationRecord& record = ShippedStations()[static_cast<std::size_t>(station)];
        const SampleReport sample = MakeSampleReport(record, day);
        const ReportFields& written = sample.fields;

        const QString fault = LayoutFault(sample.text);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        const CurrentConditions cc = ReadCurrentConditions(sample.text);
        QCOMPARE(cc.CityName, std::optional<std::string>(written.CityName));
        QCOMPARE(cc.DateTime,
                 std::optional<std::string>(written.DateText + "\r\n" + written.TimeText));
        QCOMPARE(std::to_string(cc.Temperature), written.Temperature);
        QCOMPARE(cc.Humidity, written.Humidity);
        QCOMPARE(cc.Wind, written.WindDirection + "\r\n" + written.WindSpeed);
        QCOMPARE(cc.Pressure, written.Pressure);
        QCOMPARE(cc.Conditions, written.Conditions);
        QVERIFY(!cc.Conditions.empty());
        QCOMPARE(cc.HasStatement, written.StatementKind != StatementKind::None);

        const ForecastSections fs =
            ReadForecastSections(cc.ForecastText, IsoWeekday(day), record.key);
        QCOMPARE(fs.Title, "For " + record.key + " as of " + written.IssueTime);
        const std::size_t periods = written.Periods.size();
        QVERIFY(periods >= 2 && periods <= (written.Extended ? 4u : 5u));
        for (std::size_t k = 0; k < periods; ++k) {
            QVERIFY(fs.Boxes[k].Shown);
            QCOMPARE(fs.Boxes[k].HeadingText, BoxHeading(written.Periods[k].Heading));
            // Sentence case only lowers letters: in capitals again, the box is the line.
            QCOMPARE(layout::UpperAscii(fs.Boxes[k].BoxText), written.Periods[k].Text);
        }
        if (written.Extended) {
            QCOMPARE(fs.Boxes[periods].HeadingText, std::string("State Extended Forecast"));
            QCOMPARE(layout::UpperAscii(fs.Boxes[periods].BoxText), *written.Extended);
        } else if (periods < 5) {
            QCOMPARE(fs.Boxes[periods].BoxText, std::string("Extended forecast not available."));
        }
        for (std::size_t k = periods + 1; k < fs.Boxes.size(); ++k)
            QVERIFY(!fs.Boxes[k].Shown);

        if (written.StatementKind == StatementKind::None) {
            QVERIFY(!fs.Statement);
        } else {
            QCOMPARE(fs.Statement, std::optional<std::string>(written.Statement));
            QVERIFY(written.Statement.starts_with("..."));
            QVERIFY(written.Statement.ends_with(".\r\n\r\n"));
        }
    }

    // Every kind of row and forecast panel the app can show occurs among the stations,
    // and a station's report depends on its code and the date only.
    void coversEveryCase() {
        const auto day = Date("1997-02-03");
        QSet<int> colours;
        QSet<int> statements;
        QSet<QString> conditions;
        QSet<std::size_t> periodCounts;
        int extended = 0;
        QSet<QString> texts;
        for (const LocationRecord& record : ShippedStations()) {
            const SampleReport sample = MakeSampleReport(record, day);
            colours.insert(int(ReadCurrentConditions(sample.text).Color));
            statements.insert(int(sample.fields.StatementKind));
            conditions.insert(QString::fromStdString(sample.fields.Conditions));
            periodCounts.insert(sample.fields.Periods.size());
            extended += sample.fields.Extended ? 1 : 0;
            texts.insert(QString::fromStdString(sample.text));
            QCOMPARE(MakeSampleReport(record, day).text, sample.text);
        }
        QCOMPARE(colours.size(), 3);
        QCOMPARE(statements.size(), 3);
        QVERIFY(conditions.size() >= 6);
        QVERIFY(periodCounts.contains(5));
        QVERIFY(periodCounts.contains(2));
        QVERIFY(extended > 0 && extended < int(ShippedStations().size()));
        QCOMPARE(texts.size(), int(ShippedStations().size()));
    }

    void headerNames_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QByteArray>("city");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("header");
        QTest::newRow("winter") << "Illinois" << QByteArray("Springfield") << "1997-02-03"
                                << " CST on 03 FEB 97 for Springfield, IL.";
        QTest::newRow("summer") << "Illinois" << QByteArray("Springfield") << "2001-07-15"
                                << " CDT on 15 JUL 01 for Springfield, IL.";
        QTest::newRow("no daylight time") << "Arizona" << QByteArray("Tucson") << "2001-07-15"
                                          << " MST on 15 JUL 01 for Tucson, AZ.";
        QTest::newRow("accents") << "New Mexico" << QByteArray("Espa\xc3\xb1ola") << "1997-02-03"
                                 << " MST on 03 FEB 97 for Espanola, NM.";
        QTest::newRow("latin-1 byte") << "New Mexico" << QByteArray("Espa\xf1ola") << "1997-02-03"
                                      << " MST on 03 FEB 97 for Espanola, NM.";
        QTest::newRow("comma") << "District of Columbia" << QByteArray("Washington, D.C.")
                               << "1997-02-03"
                               << " EST on 03 FEB 97 for Washington D.C., DC.";
        QTest::newRow("no ASCII letters") << "Alaska" << QByteArray("\xe6\x9d\xb1") << "1997-12-03"
                                          << " AKST on 03 DEC 97 for ZZQ, AK.";
        QTest::newRow("unknown state") << "Nowhere" << QByteArray(" Town ") << "1997-02-03"
                                       << " CST on 03 FEB 97 for Town, NO.";
    }

    void headerNames() {
        QFETCH(QString, state);
        QFETCH(QByteArray, city);
        QFETCH(QString, date);
        QFETCH(QString, header);
        const SampleReport sample = MakeSampleReport(
            {state.toStdString(), city.toStdString(), "ZZQ"}, Date(date.toLatin1().constData()));
        const std::string firstLine = sample.text.substr(0, sample.text.find("\r\n"));
        QVERIFY2(firstLine.ends_with(header.toStdString()), firstLine.c_str());
        QCOMPARE(ReadCurrentConditions(sample.text).CityName,
                 std::optional<std::string>(sample.fields.CityName));
        QVERIFY(LayoutFault(sample.text).isEmpty());
    }

    void parsesDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("date") << "1997-02-03" << true;
        QTest::newRow("leap day") << "2024-02-29" << true;
        QTest::newRow("no such day") << "2023-02-29" << false;
        QTest::newRow("short year") << "97-02-03" << false;
        QTest::newRow("one-digit month") << "1997-2-03" << false;
        QTest::newRow("sign") << "1997-+2-03" << false;
        QTest::newRow("trailing text") << "1997-02-03x" << false;
        QTest::newRow("empty") << "" << false;
    }

    void parsesDates() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(ParseIsoDate(text.toStdString()).has_value(), valid);
    }

    void writesFiles() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::vector<LocationRecord> stations{{"Illinois", "Springfield", "SPI"},
                                                   {"Michigan", "Detroit", "DTW"},
                                                   {"Nowhere", "Escape", "../ESC"},
                                                   {"Nowhere", "Empty", ""}};
        const mode_t oldMask = umask(077);
        const std::size_t written =
            WriteSampleReports(stations, dir.path().toStdString(), Date("1997-02-03"));
        umask(oldMask);
        QCOMPARE(written, 2u);

        const QString folder = dir.filePath(QStringLiteral("um-weather"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"DTW.DAT", "SPI.DAT"}));
        for (std::size_t i = 0; i < 2; ++i) {
            const QString path = folder + "/" + QString::fromStdString(stations[i].key) + ".DAT";
            QCOMPARE(test::ReadFile(path).toStdString(),
                     MakeSampleReport(stations[i], Date("1997-02-03")).text);
            struct stat info {};
            QCOMPARE(stat(QFile::encodeName(path).constData(), &info), 0);
            QCOMPARE(info.st_mode & 0777, mode_t(0644));
        }
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("ESC.DAT"))));
    }
};

QTEST_GUILESS_MAIN(SampleGenTest)
#include "test_samplegen.moc"
