// The local fake of the weather API as a program, for checking scripts offline and for
// benches: every station of the station-id list answers with the Springfield fixtures of
// tests/data/gateway, built into the program (its observation, the zone forecast and a special
// weather statement), each in zones of its own state (the city list beside the station-id
// list says which): by the order of their codes, the n-th station of Colorado in forecast and
// fire-weather zone COZ00n and county COC(2n-1), at a made-up point of its own, half a degree
// or more from any other station's. GET /stations/ID gives a station's codes and point. A code the
// city list lacks stays in Springfield's zones. Prints its base URL, then serves until killed.
//
// --alerts-dir DIR: every DIR/*.json is one alert (a Feature of /alerts/active's list), read
// again on each request, so one moved in is in the next answer. --request-log FILE: a line
// per reply as it goes out, "<ms since the epoch> <status> <target>".
//
// --faults FILE: read again on each request; each line "PREFIX WHAT [SECONDS] [once] [#tag]"
// makes every request whose target starts with PREFIX answer otherwise:
//   503 50              that status with the service's real problem report, and, with
//                       SECONDS, "Retry-After: SECONDS"
//   empty               the service's real empty list of alerts
//   no-temperature      what is served there, its temperature (each observation's, in a
//                       list) null as the service sends a reading the sensor did not give
// With "once", the line answers one request only (a line alike but for its #tag is another).
//
// The fixtures are a moment of their own (3 PM in Springfield on Thursday 24 December 2026).
// Served as they are, a gateway running on the real clock would find their observation in
// the future, or their forecast over. So every date in them moves by whole days to the latest
// such afternoon that has begun, and every weekday name with it: the forecast's period
// names stay true to their dates and the observation is less than a day old.
//
//   cirrovane-fake-weather-api STATIONS_FILE [DELAY_MS] [--alerts-dir DIR] [--request-log FILE]
//                              [--faults FILE]

#include "FakeWeatherApi.h"
#include "LocationsFile.h"
#include "StateInfo.h"
#include "StationIds.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>
#include <map>

namespace {

const QDateTime kFixtureMoment =
    QDateTime::fromString(QStringLiteral("2026-12-24T21:00:00Z"), Qt::ISODate);

// Whole days from the fixtures' moment to the latest same time of day that has begun.
qint64 DaysToNow() {
    const qint64 seconds = kFixtureMoment.secsTo(QDateTime::currentDateTimeUtc());
    constexpr qint64 kDay = 24 * 60 * 60;
    return seconds >= 0 ? seconds / kDay : -((-seconds + kDay - 1) / kDay);
}

QByteArray MoveDays(QByteArray body) {
    const qint64 days = DaysToNow();
    static const QRegularExpression stamp(
        QStringLiteral("(\\d{4}-\\d\\d-\\d\\d)(T\\d\\d:\\d\\d:\\d\\d(?:[+-]\\d\\d:\\d\\d|Z))"));
    static const QStringList weekdays = {QStringLiteral("Monday"),    QStringLiteral("Tuesday"),
                                         QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
                                         QStringLiteral("Friday"),    QStringLiteral("Saturday"),
                                         QStringLiteral("Sunday")};
    static const QRegularExpression weekday(QStringLiteral("\\b(") + weekdays.join(u'|') +
                                            QStringLiteral(")\\b"));
    const QString text = QString::fromUtf8(body);
    QString out;
    qsizetype at = 0;
    // One scan for both, so a name is moved once.
    static const QRegularExpression either(stamp.pattern() + u'|' + weekday.pattern());
    for (auto it = either.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        if (m.hasCaptured(1)) {
            const QDate date = QDate::fromString(m.captured(1), Qt::ISODate).addDays(days);
            out += date.toString(Qt::ISODate) + m.captured(2);
        } else {
            const qsizetype index = weekdays.indexOf(m.captured(3));
            out += weekdays.at(((index + days) % 7 + 7) % 7);
        }
        at = m.capturedEnd();
    }
    out += text.mid(at);
    return out.toUtf8();
}

// The state of each station code, as the city list says; empty when there is no list.
std::map<QString, QString> StatesOf(const QString& locationsPath) {
    QFile file(locationsPath);
    std::map<QString, QString> states;
    if (!file.open(QIODevice::ReadOnly))
        return states;
    for (const auto& city : cirrovane::ReadLocations(file.readAll().toStdString()))
        states[QString::fromStdString(city.key)] =
            QString::fromStdString(cirrovane::layout::LookupState(city.state).abbreviation);
    return states;
}

// The faults of FILE that apply to `target`, as FakeWeatherApi::setOverride takes them.
class Faults {
public:
    explicit Faults(QString path) : m_path(std::move(path)) {}

    std::optional<FakeWeatherApi::Reply> answer(const FakeWeatherApi& api, const QString& target) {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QByteArray line = raw.trimmed();
            QList<QByteArray> words = line.split(' ');
            words.removeAll(QByteArray());
            if (words.size() < 2 || line.startsWith('#') ||
                !target.startsWith(QString::fromLatin1(words[0])) || m_used.contains(line))
                continue;
            if (words.contains("once"))
                m_used.insert(line);
            return reply(api, target, words);
        }
        return std::nullopt;
    }

private:
    static std::optional<FakeWeatherApi::Reply>
    reply(const FakeWeatherApi& api, const QString& target, const QList<QByteArray>& words) {
        FakeWeatherApi::Reply r;
        const QByteArray& what = words[1];
        const QString real = QStringLiteral(":/fake-weather-api/real/");
        auto read = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        if (what == "empty") {
            r.body = read(real + QStringLiteral("alerts-weathergov-point-TN-empty.json"));
            return r;
        }
        if (what == "no-temperature") {
            auto withoutTemperature = [](QJsonObject feature) {
                QJsonObject p = feature["properties"].toObject();
                QJsonObject t = p["temperature"].toObject();
                t["value"] = QJsonValue::Null;
                t["qualityControl"] = "Z";
                p["temperature"] = t;
                feature["properties"] = p;
                return feature;
            };
            QJsonObject o = QJsonDocument::fromJson(api.served(target).value_or("{}")).object();
            if (o.contains("features")) { // the earlier observations: none gave one either
                QJsonArray features;
                for (const QJsonValue& f : o["features"].toArray())
                    features.append(withoutTemperature(f.toObject()));
                o["features"] = features;
            } else {
                o = withoutTemperature(o);
            }
            r.body = QJsonDocument(o).toJson();
            return r;
        }
        bool number = false;
        r.status = what.toInt(&number);
        if (!number)
            return std::nullopt;
        r.body = read(real + QStringLiteral("problem-weathergovapi-issue19-gridpoint-503.json"));
        if (words.size() > 2 && words[2].toInt() > 0)
            r.headers.append({"Retry-After", words[2]});
        return r;
    }

    QString m_path;
    QSet<QByteArray> m_used;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption alertsDir(QStringLiteral("alerts-dir"), QString(),
                                       QStringLiteral("DIR"));
    const QCommandLineOption requestLog(QStringLiteral("request-log"), QString(),
                                        QStringLiteral("FILE"));
    const QCommandLineOption faultsFile(QStringLiteral("faults"), QString(),
                                        QStringLiteral("FILE"));
    parser.addOptions({alertsDir, requestLog, faultsFile});
    const bool parsed = parser.parse(QCoreApplication::arguments());
    const QStringList args = parser.positionalArguments();
    QFile ids(args.value(0));
    if (!parsed || !ids.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: cirrovane-fake-weather-api STATIONS_FILE [DELAY_MS] "
                             "[--alerts-dir DIR] [--request-log FILE] [--faults FILE]\n");
        return 2;
    }
    QFile log(parser.value(requestLog));
    if (parser.isSet(requestLog) && !log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        std::fprintf(stderr, "cirrovane-fake-weather-api: cannot write %s\n",
                     qPrintable(log.fileName()));
        return 2;
    }
    FakeWeatherApi api(QStringLiteral(":/fake-weather-api"));
    api.setDelay(std::chrono::milliseconds(args.value(1).toInt()));
    api.setFixtureEdit(MoveDays);
    if (parser.isSet(alertsDir))
        api.serveAlertsFolder(parser.value(alertsDir));
    Faults faults(parser.value(faultsFile));
    if (parser.isSet(faultsFile))
        api.setOverride(
            [&faults, &api](const QString& target) { return faults.answer(api, target); });
    if (log.isOpen())
        api.setAnswered([&log](int status, const QString& target) {
            log.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + ' ' +
                      QByteArray::number(status) + ' ' + target.toLatin1() + '\n');
            log.flush();
        });

    const std::map<QString, QString> states = StatesOf(
        QFileInfo(ids.fileName()).dir().filePath(QStringLiteral("CirrovaneLocations.txt")));
    const QHash<QString, QString> stationIds = cirrovane::gateway::ReadStationIds(ids.readAll());
    QStringList codes = stationIds.keys();
    codes.sort(); // the same zones and points every run
    std::map<QString, int> inState;
    int placed = 0;
    for (const QString& code : codes) {
        const auto state = states.find(code);
        if (state == states.end()) {
            // Not in the city list: Springfield's own record.
            api.serveStation(stationIds[code], QStringLiteral("special"), QStringLiteral("KSPI"));
            continue;
        }
        const int n = ++inState[state->second];
        const QString st = state->second;
        FakeWeatherApi::Place place;
        place.forecastZone = st + QStringLiteral("Z%1").arg(n, 3, 10, QLatin1Char('0'));
        place.county = st + QStringLiteral("C%1").arg(2 * n - 1, 3, 10, QLatin1Char('0'));
        place.fireWeatherZone = place.forecastZone;
        // Rows of 30 points half a degree apart.
        place.latitude = 25.0 + (placed / 30) * 0.5;
        place.longitude = -125.0 + (placed % 30) * 0.5;
        ++placed;
        api.serveStation(stationIds[code], QStringLiteral("special"), QStringLiteral("KSPI"),
                         place);
    }
    std::printf("%s\n", qPrintable(api.baseUrl()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
