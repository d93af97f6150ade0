#pragma once

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

// The active alerts of the fake weather API (FakeWeatherApi.h), answered as the service does:
// `zone=` by UGC code, `area=` by state (the first two letters of a code), `point=LAT,LON` by
// the zones of the station standing there and by polygon, `message_type=` and `status=`
// (lower case, as the service takes them), each a comma-separated list; a parameter it does
// not know is a 400 problem report.
//
// The alerts are each zone's fixture filed under that zone, the real lists given, and each
// file of a folder, one alert (a Feature of the list) a file, read again on every request:
// an alert that appears there is in the next answer.
class FakeAlertList {
public:
    // Reads a fixture file by name, as the server serves it.
    using Reader = std::function<QByteArray(const QString& file)>;

    struct Answer {
        int status = 200;
        QByteArray body;
    };

    explicit FakeAlertList(Reader read) : m_read(std::move(read)) {}

    // The zone's alerts are the fixture alerts-ALERTS.json, filed under the zone besides their
    // own codes.
    void fileUnder(const QString& zone, const QString& alerts) { m_zoneAlerts[zone] = alerts; }
    [[nodiscard]] bool knowsZone(const QString& zone) const { return m_zoneAlerts.contains(zone); }
    // A list of alerts the real service sent, served as it is.
    void addList(const QString& file) { m_lists << file; }
    // Every DIR/*.json is one alert.
    void setFolder(const QString& folder) { m_folder = folder; }
    // A station standing at the place, in these zones: what `point=` finds by code.
    void addPlace(double latitude, double longitude, const QStringList& zones) {
        m_places.push_back({latitude, longitude, zones});
    }

    [[nodiscard]] Answer answer(const QUrl& url) const {
        static const QStringList kKnown{"zone", "area", "point", "message_type", "status"};
        const QUrlQuery query(url);
        QHash<QString, QStringList> asked;
        for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
            if (!kKnown.contains(name))
                return {400, R"({"title":"Bad Request","status":400,"detail":"Query parameter \")" +
                                 name.toUtf8() + R"(\" is not recognized"})"};
            asked[name] += value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        }
        QJsonArray features;
        for (const QJsonObject& feature : all())
            if (matches(feature, asked))
                features.append(feature);
        return {200,
                QJsonDocument(QJsonObject{{"type", "FeatureCollection"},
                                          {"features", features},
                                          {"title", "Current watches, warnings, and advisories"}})
                    .toJson(QJsonDocument::Compact)};
    }

private:
    struct Place {
        double latitude = 0;
        double longitude = 0;
        QStringList zones;
    };

    // Every alert given, each once: each zone's fixture filed under that zone (added to its
    // codes; a fixture served for several zones is one alert filed under all of them), then the
    // real lists as they are, then the folder's, by file name.
    [[nodiscard]] std::vector<QJsonObject> all() const {
        std::vector<QJsonObject> all;
        QHash<QString, std::size_t> byId;
        auto read = [this](const QString& file) {
            return QJsonDocument::fromJson(m_read(file))["features"].toArray();
        };
        QStringList zones = m_zoneAlerts.keys();
        zones.sort();
        for (const QString& zone : zones) {
            for (const QJsonValue& value :
                 read(QStringLiteral("alerts-%1.json").arg(m_zoneAlerts[zone]))) {
                QJsonObject feature = value.toObject();
                const QString id = feature["properties"].toObject()["id"].toString();
                const auto known = byId.find(id);
                const bool seen = !id.isEmpty() && known != byId.end();
                if (seen)
                    feature = all[*known];
                QJsonObject p = feature["properties"].toObject();
                QJsonObject geocode = p["geocode"].toObject();
                QJsonArray ugc = geocode["UGC"].toArray();
                if (!ugc.contains(zone))
                    ugc.append(zone);
                geocode["UGC"] = ugc;
                p["geocode"] = geocode;
                feature["properties"] = p;
                if (seen) {
                    all[*known] = feature;
                    continue;
                }
                byId.insert(id, all.size());
                all.push_back(feature);
            }
        }
        for (const QString& file : m_lists)
            for (const QJsonValue& value : read(file))
                all.push_back(value.toObject());
        if (!m_folder.isEmpty()) {
            const QDir folder(m_folder);
            for (const QString& name : folder.entryList({"*.json"}, QDir::Files, QDir::Name)) {
                QFile file(folder.filePath(name));
                // One being written, or gone since the listing, is left out this time.
                const QJsonDocument alert = file.open(QIODevice::ReadOnly)
                                                ? QJsonDocument::fromJson(file.readAll())
                                                : QJsonDocument();
                if (alert.isObject())
                    all.push_back(alert.object());
            }
        }
        return all;
    }

    [[nodiscard]] bool matches(const QJsonObject& feature,
                               const QHash<QString, QStringList>& asked) const {
        const QJsonObject p = feature["properties"].toObject();
        QStringList codes;
        for (const QJsonValue& code : p["geocode"].toObject()["UGC"].toArray())
            codes << code.toString();
        for (const QJsonValue& zone : p["affectedZones"].toArray())
            codes << zone.toString().section(QLatin1Char('/'), -1);
        auto anyCode = [&codes](const std::function<bool(const QString&)>& test) {
            return std::any_of(codes.begin(), codes.end(), test);
        };
        auto oneOf = [&asked](const char* name, const QString& value) {
            const QStringList wanted = asked.value(QLatin1String(name));
            return wanted.isEmpty() || wanted.contains(value, Qt::CaseInsensitive);
        };
        if (!oneOf("message_type", p["messageType"].toString()) ||
            !oneOf("status", p["status"].toString()))
            return false;
        if (asked.contains("zone") &&
            !anyCode([&](const QString& c) { return asked["zone"].contains(c); }))
            return false;
        if (asked.contains("area") &&
            !anyCode([&](const QString& c) { return asked["area"].contains(c.left(2)); }))
            return false;
        if (asked.contains("point")) {
            const QStringList at = asked["point"];
            const double lat = at.value(0).toDouble();
            const double lon = at.value(1).toDouble();
            const QStringList here = zonesAt(lat, lon);
            if (!anyCode([&](const QString& c) { return here.contains(c); }) &&
                !polygonHolds(feature["geometry"].toObject(), lat, lon))
                return false;
        }
        return true;
    }

    // The zones of the station that stands at the place, to four decimals.
    [[nodiscard]] QStringList zonesAt(double lat, double lon) const {
        for (const Place& place : m_places)
            if (std::abs(place.longitude - lon) <= 1e-4 && std::abs(place.latitude - lat) <= 1e-4)
                return place.zones;
        return {};
    }

    [[nodiscard]] static bool polygonHolds(const QJsonObject& geometry, double lat, double lon) {
        QJsonArray polygons;
        if (geometry["type"].toString() == QLatin1String("Polygon"))
            polygons.append(geometry["coordinates"]);
        else if (geometry["type"].toString() == QLatin1String("MultiPolygon"))
            polygons = geometry["coordinates"].toArray();
        bool inside = false;
        for (const QJsonValue& polygon : polygons) {
            for (const QJsonValue& ringValue : polygon.toArray()) {
                const QJsonArray ring = ringValue.toArray();
                for (qsizetype i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                    const double xi = ring[i][0].toDouble(), yi = ring[i][1].toDouble();
                    const double xj = ring[j][0].toDouble(), yj = ring[j][1].toDouble();
                    if ((yi > lat) != (yj > lat) && lon < (xj - xi) * (lat - yi) / (yj - yi) + xi)
                        inside = !inside;
                }
            }
        }
        return inside;
    }

    Reader m_read;
    QHash<QString, QString> m_zoneAlerts; // forecast zone: which alerts fixture it serves
    QStringList m_lists;                  // real lists of alerts, served with the zones' own
    QString m_folder;                     // of alerts, one a file
    std::vector<Place> m_places;
};
