#include "ApiModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <array>
#include <cmath>
#include <span>

namespace cirrovane::gateway {

namespace {

QJsonObject Properties(const QJsonObject& feature) {
    return feature.value("properties").toObject();
}

// Text from the reply fit for a one-line reason: printable, on one line and short.
QString ForSummary(const QString& text) {
    QString out;
    for (const QChar c : text.left(200))
        out += c.isPrint() ? c : QLatin1Char(' ');
    out = out.simplified();
    return out.size() > 60 ? out.left(57) + QStringLiteral("...") : out;
}

// A problem report (RFC 7807) where a record was expected: the service says what went wrong
// in its title, sometimes with status 200.
std::optional<QString> ProblemReport(const QJsonObject& reply) {
    const QString type = reply.value("type").toString();
    if (type == QLatin1String("Feature") || type == QLatin1String("FeatureCollection") ||
        !reply.value("title").isString() || !reply.value("status").isDouble())
        return std::nullopt;
    return QStringLiteral("the service sent a problem report (\"%1\")")
        .arg(ForSummary(reply.value("title").toString()));
}

// A time as the service gives it, "2026-12-24T20:54:00+00:00". One without an offset from UTC
// would be read in the host's time zone, which is not the station's: it is not read at all.
QDateTime ReadTime(const QJsonValue& value) {
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODate);
    return time.timeSpec() == Qt::LocalTime ? QDateTime() : time;
}

// Why `what` cannot be read: "no readable time", or, for a time that lacks only its offset,
// "time 2026-12-24T20:54:00 has no offset from UTC".
QString UnreadableTime(const QJsonValue& value, const QString& what, const QString& none) {
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (time.isValid() && time.timeSpec() == Qt::LocalTime)
        return QStringLiteral("%1 %2 has no offset from UTC")
            .arg(what, ForSummary(value.toString()));
    return none;
}

// A unit the gateway reads, by its name after the "wmoUnit:" (or older "unit:") prefix, and
// how a value in it becomes the usual unit.
struct KnownUnit {
    QLatin1String name;
    double (*toUsual)(double);
};

// What a reading can be, in the usual unit (ApiModel.h says why).
struct Bounds {
    double low;
    double high;
};
constexpr Bounds kTemperatureBounds{-90.0, 60.0};
constexpr Bounds kHumidityBounds{0.0, 100.0};
constexpr Bounds kAngleBounds{0.0, 360.0};
constexpr Bounds kSpeedBounds{0.0, 410.0};
constexpr Bounds kPressureBounds{50000.0, 110000.0};

double Same(double v) {
    return v;
}

constexpr std::array kTemperatureUnits{
    KnownUnit{QLatin1String("degC"), Same},
    KnownUnit{QLatin1String("degF"), [](double f) { return (f - 32.0) * 5.0 / 9.0; }}};
constexpr std::array kSpeedUnits{
    KnownUnit{QLatin1String("km_h-1"), Same},
    KnownUnit{QLatin1String("m_s-1"), [](double ms) { return ms * 3.6; }}};
constexpr std::array kPressureUnits{
    KnownUnit{QLatin1String("Pa"), Same},
    KnownUnit{QLatin1String("hPa"), [](double hpa) { return hpa * 100.0; }}};
constexpr std::array kPercentUnits{KnownUnit{QLatin1String("percent"), Same}};
constexpr std::array kAngleUnits{KnownUnit{QLatin1String("degree_(angle)"), Same}};

// Quality control flags of a reading the service's checks rejected ("X") or a person judged
// bad ("B").
bool Rejected(const QJsonObject& reading) {
    const QString flag = reading.value("qualityControl").toString().trimmed();
    return flag == QLatin1String("X") || flag == QLatin1String("B");
}

// One reading of an observation, `{"unitCode": "wmoUnit:degC", "value": -3.9}`, in the usual
// unit: absent when the value is null, was rejected by quality control or lies outside
// `bounds`. False, with the reason, when the value is in a unit the gateway does not know.
bool ReadReading(const QJsonObject& properties, const char* name, std::span<const KnownUnit> units,
                 Bounds bounds, std::optional<double>& out, QString& why) {
    const QJsonObject reading = properties.value(QLatin1String(name)).toObject();
    const QJsonValue value = reading.value("value");
    out.reset();
    if (!value.isDouble() || Rejected(reading))
        return true;
    const QString code = reading.value("unitCode").toString();
    QStringView unit = code;
    for (const QLatin1String prefix : {QLatin1String("wmoUnit:"), QLatin1String("unit:")}) {
        if (unit.startsWith(prefix)) {
            unit = unit.mid(prefix.size());
            for (const KnownUnit& known : units) {
                if (unit == known.name) {
                    const double usual = known.toUsual(value.toDouble());
                    if (usual >= bounds.low && usual <= bounds.high)
                        out = usual;
                    return true;
                }
            }
            break;
        }
    }
    why = code.isEmpty() ? QStringLiteral("%1 without a unit").arg(QLatin1String(name))
                         : QStringLiteral("%1 in unknown unit %2").arg(QLatin1String(name), code);
    return false;
}

Parsed<Observation> ReadFeature(const QJsonObject& feature) {
    if (const auto problem = ProblemReport(feature))
        return Parsed<Observation>::refused(*problem);
    const QJsonObject p = Properties(feature);
    Observation o;
    o.time = ReadTime(p.value("timestamp"));
    if (!o.time.isValid())
        return Parsed<Observation>::refused(UnreadableTime(
            p.value("timestamp"), QStringLiteral("time"), QStringLiteral("no readable time")));
    QString why;
    if (!ReadReading(p, "temperature", kTemperatureUnits, kTemperatureBounds, o.celsius, why) ||
        !ReadReading(p, "relativeHumidity", kPercentUnits, kHumidityBounds, o.humidity, why) ||
        !ReadReading(p, "windDirection", kAngleUnits, kAngleBounds, o.windDegrees, why) ||
        !ReadReading(p, "windSpeed", kSpeedUnits, kSpeedBounds, o.windKmh, why) ||
        !ReadReading(p, "barometricPressure", kPressureUnits, kPressureBounds, o.pressurePascal,
                     why) ||
        (!o.pressurePascal && !ReadReading(p, "seaLevelPressure", kPressureUnits, kPressureBounds,
                                           o.pressurePascal, why)))
        return Parsed<Observation>::refused(why);
    const QString text = p.value("textDescription").toString().trimmed();
    if (!text.isEmpty())
        o.conditions = text;
    if (o.celsius || o.humidity || o.windKmh || o.pressurePascal || o.conditions)
        o.newestUsed = o.time;
    return {o, {}};
}

// "ILC167" of "https://api.weather.gov/zones/county/ILC167".
QString LastPart(const QJsonValue& value) {
    return value.toString().section(QLatin1Char('/'), -1).trimmed();
}

// A GeoJSON position, longitude first; nothing when it is not one.
std::optional<GeoPoint> Position(const QJsonValue& value) {
    const QJsonArray at = value.toArray();
    const double lon = at.at(0).toDouble(qQNaN());
    const double lat = at.at(1).toDouble(qQNaN());
    if (!(std::abs(lat) <= 90 && std::abs(lon) <= 180))
        return std::nullopt;
    return GeoPoint{lat, lon};
}

// The rings of a Polygon or a MultiPolygon; none of any other geometry.
std::vector<Ring> Rings(const QJsonObject& geometry) {
    const QString type = geometry.value("type").toString();
    QJsonArray polygons;
    if (type == QLatin1String("Polygon"))
        polygons.append(geometry.value("coordinates"));
    else if (type == QLatin1String("MultiPolygon"))
        polygons = geometry.value("coordinates").toArray();
    std::vector<Ring> rings;
    for (const QJsonValue& polygon : polygons) {
        for (const QJsonValue& ring : polygon.toArray()) {
            Ring read;
            for (const QJsonValue& position : ring.toArray())
                if (const auto at = Position(position))
                    read.push_back(*at);
            if (read.size() >= 3)
                rings.push_back(std::move(read));
        }
    }
    return rings;
}

} // namespace

bool Observation::incomplete() const {
    return !celsius || !humidity || !windKmh || !pressurePascal || !conditions;
}

Parsed<StationInfo> ReadStation(const QJsonDocument& reply) {
    const QJsonObject feature = reply.object();
    const QJsonObject p = Properties(feature);
    // Qt takes an empty zone name for the host's zone: a station's clock times would be the
    // host's, and kept so. Only a zone the system's time zone database has by that name is
    // taken (an alias such as "US/Central" included).
    const QByteArray zoneName = p.value("timeZone").toString().trimmed().toUtf8();
    if (zoneName.isEmpty())
        return Parsed<StationInfo>::refused(QStringLiteral("station has no time zone"));
    StationInfo station{QTimeZone(zoneName), LastPart(p.value("forecast")),
                        LastPart(p.value("county")), LastPart(p.value("fireWeatherZone")),
                        std::nullopt};
    if (!station.zone.isValid() || station.zone.id() != zoneName)
        return Parsed<StationInfo>::refused(QStringLiteral("station's time zone \"%1\" is unknown")
                                                .arg(ForSummary(QString::fromUtf8(zoneName))));
    const QJsonObject geometry = feature.value("geometry").toObject();
    if (geometry.value("type").toString() == QLatin1String("Point"))
        station.location = Position(geometry.value("coordinates"));
    if (station.forecastZone.isEmpty() && !station.location)
        return Parsed<StationInfo>::refused(QStringLiteral("station has no forecast zone"));
    return {station, {}};
}

Parsed<PointZones> ReadPointZones(const QJsonDocument& reply) {
    const QJsonObject p = Properties(reply.object());
    PointZones zones{LastPart(p.value("forecastZone")), LastPart(p.value("county")),
                     LastPart(p.value("fireWeatherZone"))};
    if (zones.forecastZone.isEmpty() && zones.county.isEmpty() && zones.fireWeatherZone.isEmpty())
        return Parsed<PointZones>::refused(QStringLiteral("point has no forecast zone"));
    return {zones, {}};
}

QJsonDocument StationRecord(const StationInfo& station) {
    const QJsonObject p{
        {"timeZone", QString::fromUtf8(station.zone.id())},
        {"forecast", QStringLiteral("/zones/forecast/") + station.forecastZone},
        {"county", QStringLiteral("/zones/county/") + station.county},
        {"fireWeatherZone", QStringLiteral("/zones/fire/") + station.fireWeatherZone}};
    QJsonObject record{{"properties", p}};
    if (station.location)
        record.insert("geometry",
                      QJsonObject{{"type", "Point"},
                                  {"coordinates", QJsonArray{station.location->longitude,
                                                             station.location->latitude}}});
    return QJsonDocument(record);
}

Parsed<Observation> ReadObservation(const QJsonDocument& reply) {
    return ReadFeature(reply.object());
}

Parsed<std::vector<Observation>> ReadObservations(const QJsonDocument& reply) {
    std::vector<Observation> out;
    for (const QJsonValue& feature : reply.object().value("features").toArray()) {
        if (Parsed<Observation> o = ReadFeature(feature.toObject()); o.value)
            out.push_back(std::move(*o.value));
    }
    return {std::move(out), {}};
}

Parsed<ZoneForecast> ReadZoneForecast(const QJsonDocument& reply) {
    using Refused = Parsed<ZoneForecast>;
    if (const auto problem = ProblemReport(reply.object()))
        return Refused::refused(*problem);
    const QJsonObject p = Properties(reply.object());
    ZoneForecast forecast;
    forecast.updated = ReadTime(p.value("updated"));
    if (!forecast.updated.isValid())
        return Refused::refused(
            UnreadableTime(p.value("updated"), QStringLiteral("issue time"),
                           QStringLiteral("not a zone forecast (no readable issue time)")));
    const QJsonValue periods = p.value("periods");
    if (!periods.isArray() || periods.toArray().isEmpty())
        return Refused::refused(QStringLiteral("not a zone forecast (no list of periods)"));
    int number = 0;
    for (const QJsonValue& v : periods.toArray()) {
        ++number;
        const QJsonObject period = v.toObject();
        ForecastPeriod read{period.value("name").toString().simplified(),
                            period.value("detailedForecast").toString().trimmed()};
        if (read.name.isEmpty() || read.text.isEmpty())
            return Refused::refused(
                QStringLiteral("not a zone forecast (period %1 has no %2)")
                    .arg(number)
                    .arg(read.name.isEmpty() ? QStringLiteral("name") : QStringLiteral("text")));
        forecast.periods.push_back(std::move(read));
    }
    return {std::move(forecast), {}};
}

Parsed<std::vector<Alert>> ReadAlerts(const QJsonDocument& reply) {
    using Refused = Parsed<std::vector<Alert>>;
    if (const auto problem = ProblemReport(reply.object()))
        return Refused::refused(*problem);
    const QJsonValue features = reply.object().value("features");
    if (!features.isArray())
        return Refused::refused(QStringLiteral("not a list of alerts"));
    std::vector<Alert> alerts;
    for (const QJsonValue& feature : features.toArray()) {
        const QJsonObject p = Properties(feature.toObject());
        Alert alert;
        alert.id = p.value("id").toString().trimmed();
        alert.messageType = p.value("messageType").toString().trimmed();
        if (alert.messageType.isEmpty())
            alert.messageType = QStringLiteral("Alert");
        for (const QJsonValue& earlier : p.value("references").toArray()) {
            const QString id = earlier.toObject().value("identifier").toString().trimmed();
            if (!id.isEmpty())
                alert.references << id;
        }
        alert.replaced = !p.value("replacedBy").toString().trimmed().isEmpty();
        for (const QJsonValue& code : p.value("geocode").toObject().value("UGC").toArray())
            alert.zones << code.toString().trimmed();
        for (const QJsonValue& zone : p.value("affectedZones").toArray())
            alert.zones << LastPart(zone);
        alert.zones.removeAll(QString());
        alert.zones.removeDuplicates();
        alert.area = Rings(feature.toObject().value("geometry").toObject());
        alert.event = p.value("event").toString();
        alert.sent = p.value("sent").toString().trimmed();
        alert.headline = p.value("headline").toString();
        alert.description = p.value("description").toString();
        alert.instruction = p.value("instruction").toString();
        alert.status = p.value("status").toString().trimmed();
        alert.severity = p.value("severity").toString().trimmed();
        alert.urgency = p.value("urgency").toString().trimmed();
        alert.onset = ReadTime(p.value("onset"));
        alert.expires = ReadTime(p.value("expires"));
        alert.ends = ReadTime(p.value("ends"));
        alerts.push_back(std::move(alert));
    }
    return {std::move(alerts), {}};
}

} // namespace cirrovane::gateway
