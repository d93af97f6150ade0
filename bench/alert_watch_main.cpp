// The watch of the alerts between passes, as the packaged service runs it (--every 10m and
// the watch's default 30 s), against the fake weather API program serving every station of
// the shipped lists, each in its own state's zones. Both run as programs of their own.
//
// First at rest, after the first pass: the requests to /alerts/active a minute for each state
// served, and how many the fake answered 304, from its request log. Then warnings published
// one after another, each at a random moment (up to 30 s after the last was seen) for a
// station drawn at random: a real Severe Thunderstorm Warning filed under the station's
// county, moved into the fake's alerts folder as the service would list it. Timed from the
// move to the moment the station's report holds it (the report is read every 20 ms).
//
//   cirrovane-bench-alert-watch GATEWAY FAKE_API [REST_SECONDS] [WARNINGS]
//
// Prints key=value lines.

#include "LocationsFile.h"
#include "StationIds.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>

using namespace cirrovane;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the event loop until `done` holds, looking every `step`; false after `limit`.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit,
             std::chrono::milliseconds step = std::chrono::milliseconds(20)) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limit.count())
            return false;
        QEventLoop loop;
        QTimer::singleShot(step, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void Sleep(std::chrono::milliseconds wait) {
    QEventLoop loop;
    QTimer::singleShot(wait, &loop, &QEventLoop::quit);
    loop.exec();
}

QJsonDocument Get(QNetworkAccessManager& network, const QString& url) {
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonDocument body = QJsonDocument::fromJson(reply->readAll());
    reply->deleteLater();
    return body;
}

// The real warning of the 2019 national list, filed under `county` alone, sent now and in
// force for an hour, with an id of its own.
QJsonObject Warning(const QString& county, int number) {
    const QJsonDocument list = QJsonDocument::fromJson(ReadAll(QStringLiteral(
        CIRROVANE_TEST_DATA "/gateway/real/alerts-basic-active-national-2019-09-03.json")));
    for (const QJsonValue& value : list["features"].toArray()) {
        QJsonObject feature = value.toObject();
        QJsonObject p = feature["properties"].toObject();
        if (p["id"].toString() != QLatin1String("NWS-IDP-PROD-3798408-3252219"))
            continue;
        const QString id = p["id"].toString() + QStringLiteral("-bench-%1").arg(number);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QString sent = now.toOffsetFromUtc(-5 * 3600).toString(Qt::ISODate);
        const QString ends = now.addSecs(3600).toOffsetFromUtc(-5 * 3600).toString(Qt::ISODate);
        p["id"] = id;
        p["@id"] = QStringLiteral("https://api.weather.gov/alerts/") + id;
        for (const char* key : {"sent", "effective", "onset"})
            p[QLatin1String(key)] = sent;
        p["expires"] = ends;
        p["ends"] = ends;
        p["geocode"] = QJsonObject{{"UGC", QJsonArray{county}}};
        p["affectedZones"] =
            QJsonArray{QStringLiteral("https://api.weather.gov/zones/county/") + county};
        feature["id"] = p["@id"];
        feature["properties"] = p;
        feature["geometry"] = QJsonValue::Null;
        return feature;
    }
    return {};
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: cirrovane-bench-alert-watch GATEWAY FAKE_API "
                             "[REST_SECONDS] [WARNINGS]\n");
        return 2;
    }
    const int restSeconds = args.value(3, QStringLiteral("180")).toInt();
    const int warnings = args.value(4, QStringLiteral("5")).toInt();
    const QString locations = QStringLiteral(CIRROVANE_LOCATIONS_FILE);
    const QString stationIds = QStringLiteral(CIRROVANE_STATIONS_FILE);

    QTemporaryDir dir;
    const QString alerts = dir.filePath(QStringLiteral("alerts"));
    const QString log = dir.filePath(QStringLiteral("requests.log"));
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(alerts);

    QProcess api;
    api.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    api.start(args[2], {stationIds, QStringLiteral("0"), QStringLiteral("--alerts-dir"), alerts,
                        QStringLiteral("--request-log"), log});
    if (!WaitFor([&] { return api.canReadLine(); }, std::chrono::seconds(10))) {
        std::fprintf(stderr, "the fake weather API did not start\n");
        return 1;
    }
    const QString base = QString::fromLatin1(api.readLine().trimmed());

    // The journal, each line with the moment it came.
    QElapsedTimer clock;
    clock.start();
    std::vector<std::pair<qint64, QString>> journal;
    QProcess gateway;
    gateway.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&gateway, &QProcess::readyReadStandardOutput, [&] {
        while (gateway.canReadLine())
            journal.emplace_back(clock.elapsed(),
                                 QString::fromLocal8Bit(gateway.readLine().trimmed()));
    });
    gateway.start(args[1],
                  {QStringLiteral("--out"), out, QStringLiteral("--api"), base,
                   QStringLiteral("--every"), QStringLiteral("10m"), QStringLiteral("--contact"),
                   QStringLiteral("bench@example.org"), QStringLiteral("--locations"), locations,
                   QStringLiteral("--stations-file"), stationIds});
    auto passes = [&] {
        return std::count_if(journal.begin(), journal.end(), [](const auto& line) {
            return line.second.contains(QLatin1String(" written "));
        });
    };
    if (!WaitFor([&] { return passes() >= 1; }, std::chrono::minutes(5))) {
        std::fprintf(stderr, "the gateway's first pass did not end\n");
        return 1;
    }
    const qint64 firstPassMs = clock.elapsed();

    // At rest.
    Sleep(std::chrono::seconds(2));
    const qint64 restFrom = QDateTime::currentMSecsSinceEpoch();
    Sleep(std::chrono::seconds(restSeconds));
    const qint64 restTo = QDateTime::currentMSecsSinceEpoch();
    std::map<QString, int> perState;
    int restRequests = 0;
    int rest304 = 0;
    int restOther = 0; // requests to anything but the alerts: a pass would show here
    for (const QByteArray& line : ReadAll(log).split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 3 || f[0].toLongLong() < restFrom || f[0].toLongLong() >= restTo)
            continue;
        if (!f[2].startsWith("/alerts/active?area=")) {
            ++restOther;
            continue;
        }
        ++restRequests;
        ++perState[QString::fromLatin1(f[2].mid(20))];
        if (f[1] == "304")
            ++rest304;
    }
    const double minutes = static_cast<double>(restTo - restFrom) / 60000.0;
    int busiest = 0;
    for (const auto& [state, count] : perState)
        busiest = std::max(busiest, count);
    std::printf("first_pass_s=%.1f\nrest_seconds=%.0f\nstates=%zu\nrest_requests=%d\n"
                "rest_304=%d\nrest_other_requests=%d\nrest_per_state_per_min=%.2f\n"
                "rest_busiest_state_per_min=%.2f\n",
                static_cast<double>(firstPassMs) / 1000.0, minutes * 60, perState.size(),
                restRequests, rest304, restOther,
                perState.empty() ? 0.0 : restRequests / minutes / perState.size(),
                busiest / minutes);
    std::fflush(stdout);

    // Warnings at random moments for stations drawn at random.
    const auto cities = ReadLocations(ReadAll(locations).toStdString());
    const QHash<QString, QString> ids = gateway::ReadStationIds(ReadAll(stationIds));
    QStringList served;
    for (const auto& city : cities)
        if (ids.contains(QString::fromStdString(city.key)))
            served << QString::fromStdString(city.key);
    std::mt19937 random(27);
    QNetworkAccessManager network;
    std::vector<double> seconds;
    for (int i = 1; i <= warnings && !served.isEmpty(); ++i) {
        Sleep(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
        // A station warned already would hold the warning from the start.
        const QString code = served.takeAt(
            std::uniform_int_distribution<int>(0, static_cast<int>(served.size()) - 1)(random));
        const QString county =
            Get(network, base + QStringLiteral("/stations/") + ids[code])["properties"]["county"]
                .toString()
                .section(QLatin1Char('/'), -1);
        QFile draft(alerts + QStringLiteral("/.warning-%1").arg(i));
        if (county.isEmpty() || !draft.open(QIODevice::WriteOnly) ||
            draft.write(QJsonDocument(Warning(county, i)).toJson()) < 0)
            return 1;
        draft.close();
        const QString report = out + QStringLiteral("/um-weather/") + code + ".DAT";
        QElapsedTimer taken;
        taken.start();
        if (!draft.rename(alerts + QStringLiteral("/warning-%1.json").arg(i)))
            return 1;
        const bool seen =
            WaitFor([&] { return ReadAll(report).contains("Severe Thunderstorm Warning"); },
                    std::chrono::minutes(3));
        const double s = static_cast<double>(taken.elapsed()) / 1000.0;
        std::printf("warning%d_station=%s\nwarning%d_seconds=%s\n", i, qPrintable(code), i,
                    seen ? qPrintable(QString::number(s, 'f', 2)) : "never");
        std::fflush(stdout);
        seconds.push_back(seen ? s : 1e9);
    }
    std::printf("warnings=%d\nwarning_median_s=%.2f\nwarning_worst_s=%.2f\npasses=%lld\n", warnings,
                Median(seconds),
                seconds.empty() ? 0.0 : *std::max_element(seconds.begin(), seconds.end()),
                static_cast<long long>(passes()));
    gateway.terminate();
    api.terminate();
    gateway.waitForFinished(10000);
    api.waitForFinished(10000);
    return 0;
}
