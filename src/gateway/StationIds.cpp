#include "StationIds.h"

#include <QList>

namespace cirrovane::gateway {

bool IsWellFormedStationId(const QString& id) {
    if (id.size() != 4)
        return false;
    for (QChar c : id) {
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
              (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    }
    return true;
}

QHash<QString, QString> ReadStationIds(const QByteArray& fileText) {
    QHash<QString, QString> ids;
    for (const QByteArray& raw : fileText.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() != 2)
            continue;
        const QString code = fields[0].trimmed();
        const QString id = fields[1].trimmed();
        if (!code.isEmpty() && IsWellFormedStationId(id))
            ids.insert(code, id);
    }
    return ids;
}

} // namespace cirrovane::gateway

namespace cirrovane::gateway {

std::vector<PassStation> SelectStations(const std::vector<LocationRecord>& cities,
                                        const QHash<QString, QString>& ids,
                                        const QStringList& codes, QStringList& unknown) {
    auto toStation = [&ids](const LocationRecord& city) {
        const QString code = QString::fromStdString(city.key);
        return PassStation{
            {code, QString::fromStdString(city.city), QString::fromStdString(city.state)},
            ids.value(code)};
    };
    std::vector<PassStation> out;
    if (codes.isEmpty()) {
        for (const LocationRecord& city : cities)
            out.push_back(toStation(city));
        return out;
    }
    for (const QString& code : codes) {
        const auto it =
            std::find_if(cities.begin(), cities.end(), [&code](const LocationRecord& c) {
                return QString::fromStdString(c.key).compare(code, Qt::CaseInsensitive) == 0;
            });
        if (it == cities.end())
            unknown << code;
        else
            out.push_back(toStation(*it));
    }
    return out;
}

} // namespace cirrovane::gateway
