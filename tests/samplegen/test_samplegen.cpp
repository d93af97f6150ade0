// The sample reports must read back through the app's own report readers exactly as
// they were written: header, observation line, forecast periods, statement, extended
// forecast. A framing that is off by one character shows up here as a lost or extra
// character in a box or the statement. Beyond the layout, a sample must fit the moment it
// is written at: observed in the hour before on the station's own clock, with weather the
// place could have at that date and hour.

#include "AsciiText.h"
#include "CurrentConditions.h"
#include "ForecastSections.h"
#include "SampleChecks.h"
#include "SampleDate.h"
#include "SampleFiles.h"
#include "SampleReport.h"
#include "StationPlaces.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace cirrovane;
using namespace cirrovane::samplegen;
using namespace cirrovane::test;

namespace {

const std::vector<LocationRecord>& ShippedStations() {
    static const std::vector<LocationRecord> stations = [] {
        return ReadLocations(
            test::ReadFile(QStringLiteral(CIRROVANE_LOCATIONS_FILE)).toStdString());
    }();
    return stations;
}

std::chrono::sys_seconds Utc(const QString& iso) {
    return *ParseUtcTime(iso.toStdString());
}

const LocationRecord& Station(const QString& code) {
    for (const LocationRecord& record : ShippedStations()) {
        if (record.key == code.toStdString())
            return record;
    }
    qFatal("no station %s", qPrintable(code));
}

// A winter Monday and a summer Saturday, whose following days wrap past Sunday; midday in
// the states.
const std::array<const char*, 2> kMoments{"1997-02-03T18:00Z", "2025-07-05T18:00Z"};

} // namespace

class SampleGenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ShippedStations().size() > 100); }

    void readsBack_data() {
        QTest::addColumn<int>("station");
        QTest::addColumn<QString>("date");
        for (const char* moment : kMoments) {
            for (std::size_t i = 0; i < ShippedStations().size(); ++i)
                QTest::addRow("%s %s", ShippedStations()[i].key.c_str(), moment)
                    << static_cast<int>(i) << QString::fromLatin1(moment);
        }
    }

    void readsBack() {
        QFETCH(int, station);
        QFETCH(QString, date);
        const LocationRecord& record = ShippedStations()[static_cast<std::size_t>(station)];
        const SampleReport sample = MakeSampleReport(record, Utc(date));
        const auto day = sample.observed.date;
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

    // Every kind of row and forecast panel the app can show occurs among the stations in
    // winter and summer, and a station's report depends on its code and the moment only.
    void coversEveryCase() {
        QSet<int> colours;
        QSet<int> statements;
        QSet<QString> conditions;
        QSet<std::size_t> periodCounts;
        int extended = 0;
        QSet<QString> texts;
        for (const char* moment : kMoments) {
            for (const LocationRecord& record : ShippedStations()) {
                const SampleReport sample = MakeSampleReport(record, Utc(moment));
                colours.insert(int(ReadCurrentConditions(sample.text).Color));
                statements.insert(int(sample.fields.StatementKind));
                conditions.insert(QString::fromStdString(sample.fields.Conditions));
                periodCounts.insert(sample.fields.Periods.size());
                extended += sample.fields.Extended ? 1 : 0;
                texts.insert(QString::fromStdString(sample.text));
                QCOMPARE(MakeSampleReport(record, Utc(moment)).text, sample.text);
            }
        }
        QCOMPARE(colours.size(), 3);
        QCOMPARE(statements.size(), 3);
        QVERIFY(conditions.size() >= 6);
        QVERIFY(periodCounts.contains(5));
        QVERIFY(periodCounts.contains(2));
        QVERIFY(extended > 0 && extended < 2 * int(ShippedStations().size()));
        QCOMPARE(texts.size(), 2 * int(ShippedStations().size()));
    }

    // At every moment, every station's report is observed on the hour within the hour
    // before, on its own clock: the date, hour and zone name in the header name a moment
    // that has passed (checked against the system's time zone data, not the generator's
    // own rules), and no more than an hour ago.
    void observedInTheHourBefore_data() {
        QTest::addColumn<QString>("now");
        QTest::newRow("6 PM in Chicago, past midnight UTC") << "2026-12-16T00:10Z";
        QTest::newRow("on the hour") << "2026-12-15T18:00:00Z";
        QTest::newRow("a second before the hour") << "2026-12-15T17:59:59Z";
        QTest::newRow("Honolulu still on New Year's Eve") << "2027-01-01T09:30Z";
        QTest::newRow("summer evening") << "2026-07-16T02:45Z";
        QTest::newRow("clocks spring forward in the East") << "2026-03-08T07:30Z";
        QTest::newRow("clocks spring forward in the West") << "2026-03-08T10:05Z";
        QTest::newRow("clocks fall back in the Central zone") << "2026-11-01T06:59Z";
        QTest::newRow("the repeated hour in the Central zone") << "2026-11-01T07:20Z";
    }

    void observedInTheHourBefore() {
        QFETCH(QString, now);
        const QDateTime at = QDateTime::fromString(now, Qt::ISODate);
        QVERIFY(at.isValid());
        for (const LocationRecord& record : ShippedStations()) {
            const SampleReport sample = MakeSampleReport(record, Utc(now));
            const QDateTime observed = ObservedAt(sample, record.state);
            QVERIFY2(observed.isValid(), sample.fields.TimeText.c_str());
            const auto late = observed.secsTo(at);
            QVERIFY2(late >= 0 && late < 3600,
                     qPrintable(QStringLiteral("%1: %2 %3 at %4")
                                    .arg(QString::fromStdString(record.key),
                                         QString::fromStdString(sample.fields.DateText),
                                         QString::fromStdString(sample.fields.TimeText), now)));
        }
    }

    // Stations whose zone is not their state's name their own.
    void stationZones_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("time");
        QTest::newRow("Pensacola, Central") << "PNS"
                                            << "2026-12-16T00:10Z"
                                            << "6 PM CST";
        QTest::newRow("El Paso, Mountain") << "ELP"
                                           << "2026-12-16T00:10Z"
                                           << "5 PM MST";
        QTest::newRow("Knoxville, Eastern") << "TYS"
                                            << "2026-12-16T00:10Z"
                                            << "7 PM EST";
        QTest::newRow("Lewiston, Pacific") << "LWS"
                                           << "2026-12-16T00:10Z"
                                           << "4 PM PST";
        QTest::newRow("Phoenix, no daylight time") << "PHX"
                                                   << "2026-07-15T21:00Z"
                                                   << "2 PM MST";
        QTest::newRow("Chicago in summer") << "ORD"
                                           << "2026-07-15T21:00Z"
                                           << "4 PM CDT";
    }

    void stationZones() {
        QFETCH(QString, code);
        QFETCH(QString, now);
        QFETCH(QString, time);
        QCOMPARE(QString::fromStdString(MakeSampleReport(Station(code), Utc(now)).fields.TimeText),
                 time);
    }

    // A station's weather fits its place, the month and the hour, on every day of the month:
    // the temperature within what that place sees then, the sky fitting the temperature.
    void plausibleWeather_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("hour"); // on the station's clock
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::newRow("Phoenix, December dawn") << "PHX" << 12 << 5 << 25 << 65;
        QTest::newRow("Honolulu, December") << "HNL" << 12 << 15 << 65 << 90;
        QTest::newRow("Miami, December") << "MIA" << 12 << 7 << 42 << 85;
        QTest::newRow("Detroit, December 1 AM") << "DTW" << 12 << 1 << -15 << 55;
        QTest::newRow("Boston, December 3 PM") << "BOS" << 12 << 15 << 5 << 65;
        QTest::newRow("Anchorage, January") << "ANC" << 1 << 12 << -25 << 45;
        QTest::newRow("Fairbanks, January night") << "FAI" << 1 << 3 << -55 << 35;
        QTest::newRow("Denver, July afternoon") << "DEN" << 7 << 15 << 70 << 105;
        QTest::newRow("Chicago, July afternoon") << "ORD" << 7 << 15 << 68 << 104;
        QTest::newRow("Phoenix, July afternoon") << "PHX" << 7 << 16 << 88 << 120;
        QTest::newRow("San Francisco, July afternoon") << "SFO" << 7 << 15 << 55 << 90;
    }

    void plausibleWeather() {
        QFETCH(QString, code);
        QFETCH(int, month);
        QFETCH(int, hour);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        const LocationRecord& record = Station(code);
        using namespace std::chrono;
        const sys_days first{year{2026} / static_cast<unsigned>(month) / 1};
        int seen = 0;
        // Every hour of the month in UTC, keeping those that are `hour` on the station's clock.
        for (sys_seconds now = first; now < first + days{28}; now += hours{1}) {
            const SampleReport sample = MakeSampleReport(record, now);
            if (sample.observed.hour != hour)
                continue;
            ++seen;
            const QString where =
                QString::fromStdString(sample.fields.DateText + " " + sample.fields.TimeText +
                                       ": " + sample.fields.Conditions) +
                QStringLiteral(" %1").arg(sample.temperature);
            QVERIFY2(sample.temperature >= lowest && sample.temperature <= highest,
                     qPrintable(where));
            QVERIFY2(SkyFault(sample).isEmpty(), qPrintable(where));
            const int humidity = std::stoi(sample.fields.Humidity);
            QVERIFY2(humidity >= 3 && humidity <= 100, qPrintable(where));
            QVERIFY2(std::stoi(sample.fields.WindSpeed) <= 35, qPrintable(where));
            const double pressure = std::stod(sample.fields.Pressure);
            QVERIFY2(pressure >= 29.4 && pressure <= 30.6, qPrintable(where));
        }
        QCOMPARE(seen, 28);
    }

    // Across the whole list and the year, the sky never contradicts the temperature, and
    // only a few stations carry a statement (none, when nothing in the season calls for
    // one), one that fits the season.
    void skyAndStatementsFitTheSeason() {
        using namespace std::chrono;
        for (unsigned month = 1; month <= 12; ++month) {
            for (int utcHour : {5, 13, 21}) {
                const sys_seconds now = sys_days{year{2026} / month / 15} + hours{utcHour};
                int statements = 0;
                for (const LocationRecord& record : ShippedStations()) {
                    const SampleReport sample = MakeSampleReport(record, now);
                    QVERIFY2(
                        SkyFault(sample).isEmpty(),
                        qPrintable(QString::fromStdString(record.key) + " " + SkyFault(sample)));
                    const StatementKind kind = sample.fields.StatementKind;
                    if (kind == StatementKind::None)
                        continue;
                    ++statements;
                    const bool winterMonth = month >= 11 || month <= 3;
                    QVERIFY(kind != StatementKind::Winter || winterMonth);
                    const std::string& text = sample.fields.Statement;
                    const bool warmSeason = month >= 4 && month <= 9;
                    QVERIFY(warmSeason || (text.find("HEAT") == std::string::npos &&
                                           text.find("THUNDERSTORM") == std::string::npos));
                }
                QVERIFY2(
                    statements <= 30,
                    qPrintable(
                        QStringLiteral("%1 statements in month %2").arg(statements).arg(month)));
            }
        }
    }

    // Within an hour the report stays the same; the next hour brings new readings.
    void sameHourSameReport() {
        const LocationRecord& record = Station(QStringLiteral("ORD"));
        const SampleReport early = MakeSampleReport(record, Utc("2026-12-16T00:00:00Z"));
        const SampleReport late = MakeSampleReport(record, Utc("2026-12-16T00:59:59Z"));
        QCOMPARE(late.text, early.text);
        int changed = 0;
        for (const LocationRecord& station : ShippedStations()) {
            changed += MakeSampleReport(station, Utc("2026-12-16T00:30Z")).fields.Conditions !=
                               MakeSampleReport(station, Utc("2026-12-16T01:30Z")).fields.Conditions
                           ? 1
                           : 0;
        }
        QVERIFY(changed > int(ShippedStations().size()) / 4);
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
        const SampleReport sample =
            MakeSampleReport({state.toStdString(), city.toStdString(), "ZZQ"},
                             Utc(date + QStringLiteral("T18:00Z")));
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

    void parsesUtcTimes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("seconds"); // since 1970, or -1 for none
        QTest::newRow("minutes") << "2026-12-16T00:10Z" << qint64(1797379800);
        QTest::newRow("seconds") << "2026-12-16T00:10:05Z" << qint64(1797379805);
        QTest::newRow("no zone") << "2026-12-16T00:10" << qint64(-1);
        QTest::newRow("an offset") << "2026-12-16T00:10+01:00" << qint64(-1);
        QTest::newRow("hour 24") << "2026-12-16T24:00Z" << qint64(-1);
        QTest::newRow("no such day") << "2026-02-30T00:10Z" << qint64(-1);
        QTest::newRow("space") << "2026-12-16 00:10Z" << qint64(-1);
    }

    void parsesUtcTimes() {
        QFETCH(QString, text);
        QFETCH(qint64, seconds);
        const auto parsed = ParseUtcTime(text.toStdString());
        QCOMPARE(parsed ? qint64(parsed->time_since_epoch().count()) : qint64(-1), seconds);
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
            WriteSampleReports(stations, dir.path().toStdString(), Utc("1997-02-03T18:00Z"));
        umask(oldMask);
        QCOMPARE(written, 2u);

        const QString folder = dir.filePath(QStringLiteral("um-weather"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"DTW.DAT", "SPI.DAT"}));
        for (std::size_t i = 0; i < 2; ++i) {
            const QString path = folder + "/" + QString::fromStdString(stations[i].key) + ".DAT";
            QCOMPARE(test::ReadFile(path).toStdString(),
                     MakeSampleReport(stations[i], Utc("1997-02-03T18:00Z")).text);
            struct stat info {};
            QCOMPARE(stat(QFile::encodeName(path).constData(), &info), 0);
            QCOMPARE(info.st_mode & 0777, mode_t(0644));
        }
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("ESC.DAT"))));
    }
};

QTEST_GUILESS_MAIN(SampleGenTest)
#include "test_samplegen.moc"
