#include "ApiPaths.h"

namespace cirrovane::gateway::paths {

QString Station(const QString& stationId) {
    return QStringLiteral("/stations/") + stationId;
}

QString LatestObservation(const QString& stationId) {
    return Station(stationId) + QStringLiteral("/observations/latest");
}

QString RecentObservations(const QString& stationId) {
    return Station(stationId) + QStringLiteral("/observations?limit=12");
}

QString ZoneForecast(const QString& zone) {
    return QStringLiteral("/zones/forecast/") + zone + QStringLiteral("/forecast");
}

QString ActiveAlerts(const QString& zone) {
    return QStringLiteral("/alerts/active?zone=") + zone;
}

} // namespace cirrovane::gateway::paths
