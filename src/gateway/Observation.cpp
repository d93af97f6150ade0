/*
 * Reads an observation feature's properties into an Observation, converting °F, m/s and hPa
 * readings to °C, km/h and Pa, and fills the fields the latest one lacks from earlier ones.
 * FillFromHistory reads each history item with ReadObservation, and Take fills a field only while
 * it is empty, moving newestUsed to the newest time a field came from.
 */
#include "Observation.h"

namespace cirrovane::gateway {

namespace {

// A missing property, a null value or a non-number all give no value.
std::optional<double> Value(const QJsonObject& properties, const char* name) {
    const QJsonValue v = properties.value(QLatin1String(name)).toObject().value("value");
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}

QString Unit(const QJsonObject& properties, const char* name) {
    return properties.value(QLatin1String(name)).toObject().value("unitCode").toString();
}

std::optional<double> Celsius(const QJsonObject& p) {
    auto v = Value(p, "temperature");
    // Matched on the end of the unit code: 50 °F gives (50 − 32)·5/9 = 10 °C. Any other unit is
    // kept as it is.
    if (v && Unit(p, "temperature").endsWith(QLatin1String("degF")))
        *v = (*v - 32.0) * 5.0 / 9.0;
    return v;
}

std::optional<double> Kmh(const QJsonObject& p) {
    auto v = Value(p, "windSpeed");
    // 10 m/s × 3.6 = 36 km/h.
    if (v && Unit(p, "windSpeed").endsWith(QLatin1String("m_s-1")))
        *v *= 3.6;
    return v;
}

std::optional<double> Pascal(const QJsonObject& p, const char* name) {
    auto v = Value(p, name);
    if (v && Unit(p, name).endsWith(QLatin1String("hPa")))
        *v *= 100.0;
    return v;
}

template <typename T>
void Take(std::optional<T>& field, const std::optional<T>& from, const QDateTime& when,
          QDateTime& newestUsed) {
    // A field already set is never overwritten, so with history newest first, the newest item that
    // has the value wins.
    if (field || !from)
        return;
    field = from;
    if (!newestUsed.isValid() || when > newestUsed)
        newestUsed = when;
}

} // namespace

bool Observation::incomplete() const {
    return !celsius || !humidity || !windKmh || !pressurePascal || !conditions;
}

Observation ReadObservation(const QJsonObject& feature) {
    const QJsonObject p = feature.value("properties").toObject();
    Observation o;
    o.time = QDateTime::fromString(p.value("timestamp").toString(), Qt::ISODate);
    o.celsius = Celsius(p);
    o.humidity = Value(p, "relativeHumidity");
    o.windDegrees = Value(p, "windDirection");
    o.windKmh = Kmh(p);
    o.pressurePascal = Pascal(p, "barometricPressure");
    if (!o.pressurePascal)
        o.pressurePascal = Pascal(p, "seaLevelPressure");
    const QString text = p.value("textDescription").toString().trimmed();
    if (!text.isEmpty())
        o.conditions = text;
    if (o.celsius || o.humidity || o.windKmh || o.pressurePascal || o.conditions)
        o.newestUsed = o.time;
    return o;
}

Observation FillFromHistory(Observation latest, const QJsonArray& history, const QDateTime& now) {
    const QDateTime earliest = now.addSecs(-2 * 3600);
    for (const QJsonValue& item : history) {
        if (!latest.incomplete())
            break;
        const Observation o = ReadObservation(item.toObject());
        // Only items from the two hours before now count: now 12:00 admits 10:00 to 12:00. Undated
        // or future items are skipped.
        if (!o.time.isValid() || o.time < earliest || o.time > now)
            continue;
        const bool windMissing = !latest.windKmh;
        Take(latest.celsius, o.celsius, o.time, latest.newestUsed);
        Take(latest.humidity, o.humidity, o.time, latest.newestUsed);
        Take(latest.windKmh, o.windKmh, o.time, latest.newestUsed);
        // The direction is copied even when that item has none, replacing a direction the latest
        // observation had without a speed.
        if (windMissing && latest.windKmh) // speed and direction belong together
            latest.windDegrees = o.windDegrees;
        Take(latest.pressurePascal, o.pressurePascal, o.time, latest.newestUsed);
        Take(latest.conditions, o.conditions, o.time, latest.newestUsed);
    }
    return latest;
}

} // namespace cirrovane::gateway
