#include "ApiModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <array>
#include <span>

namespace cirrovane::gateway {

namespace {

QJsonObject Properties(const QJsonObject& feature) {
    return feature.value("properties").toObject();
}

// A unit the gateway reads, by its name after the "wmoUnit:" (or older "unit:") prefix, and
// how a value in it becomes the usual unit.
struct KnownUnit {
    QLatin1String name;
    double (*toUsual)(double);
};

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

// One reading of an observation, `{"unitCode": "wmoUnit:degC", "value": -3.9}`, in the usual
// unit: absent when the value is null. False, with the reason, when the value is in a unit
// the gateway does not know.
bool ReadReading(const QJsonObject& properties, const char* name, std::span<const KnownUnit> units,
                 std::optional<double>& out, QString& why) {
    const QJsonObject reading = properties.value(QLatin1String(name)).toObject();
    const QJsonValue value = reading.value("value");
    out.reset();
    if (!value.isDouble())
        return true;
    const QString code = reading.value("unitCode").toString();
    QStringView unit = code;
    for (const QLatin1String prefix : {QLatin1String("wmoUnit:"), QLatin1String("unit:")}) {
        if (unit.startsWith(prefix)) {
            unit = unit.mid(prefix.size());
            for (const KnownUnit& known : units) {
                if (unit == known.name) {
                    out = known.toUsual(value.toDouble());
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
    const QJsonObject p = Properties(feature);
    Observation o;
    o.time = QDateTime::fromString(p.value("timestamp").toString(), Qt::ISODate);
    QString why;
    if (!ReadReading(p, "temperature", kTemperatureUnits, o.celsius, why) ||
        !ReadReading(p, "relativeHumidity", kPercentUnits, o.humidity, why) ||
        !ReadReading(p, "windDirection", kAngleUnits, o.windDegrees, why) ||
        !ReadReading(p, "windSpeed", kSpeedUnits, o.windKmh, why) ||
        !ReadReading(p, "barometricPressure", kPressureUnits, o.pressurePascal, why) ||
        (!o.pressurePascal &&
         !ReadReading(p, "seaLevelPressure", kPressureUnits, o.pressurePascal, why)))
        return Parsed<Observation>::refused(why);
    const QString text = p.value("textDescription").toString().trimmed();
    if (!text.isEmpty())
        o.conditions = text;
    if (o.celsius || o.humidity || o.windKmh || o.pressurePascal || o.conditions)
        o.newestUsed = o.time;
    return {o, {}};
}

} // namespace

bool Observation::incomplete() const {
    return !celsius || !humidity || !windKmh || !pressurePascal || !conditions;
}

Parsed<StationInfo> ReadStation(const QJsonDocument& reply) {
    const QJsonObject p = Properties(reply.object());
    StationInfo station{QTimeZone(p.value("timeZone").toString().toUtf8()),
                        p.value("forecast").toString().section(QLatin1Char('/'), -1)};
    if (!station.zone.isValid() || station.forecastZone.isEmpty())
        return Parsed<StationInfo>::refused(
            QStringLiteral("station has no time zone or forecast zone"));
    return {station, {}};
}

QJsonDocument StationRecord(const StationInfo& station) {
    const QJsonObject p{{"timeZone", QString::fromUtf8(station.zone.id())},
                        {"forecast", QStringLiteral("/zones/forecast/") + station.forecastZone}};
    return QJsonDocument(QJsonObject{{"properties", p}});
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
    const QJsonObject p = Properties(reply.object());
    ZoneForecast forecast;
    forecast.updated = QDateTime::fromString(p.value("updated").toString(), Qt::ISODate);
    for (const QJsonValue& v : p.value("periods").toArray()) {
        const QJsonObject period = v.toObject();
        forecast.periods.push_back(
            {period.value("name").toString(), period.value("detailedForecast").toString()});
    }
    return {std::move(forecast), {}};
}

Parsed<std::vector<Alert>> ReadAlerts(const QJsonDocument& reply) {
    std::vector<Alert> alerts;
    for (const QJsonValue& feature : reply.object().value("features").toArray()) {
        const QJsonObject p = Properties(feature.toObject());
        alerts.push_back({p.value("event").toString(), p.value("headline").toString(),
                          p.value("description").toString(), p.value("instruction").toString()});
    }
    return {std::move(alerts), {}};
}

} // namespace cirrovane::gateway
