#pragma once
// The station-id list (CirrovaneStations.txt): one "CODE,STATIONID" record a line, such as
// "BOS,KBOS" or "ANC,PANC"; blank lines and lines starting with "#" are comments.

#include <QHash>
#include <QString>

namespace cirrovane::gateway {

// An observation station id as the weather API names them: four capital letters or digits.
[[nodiscard]] bool IsWellFormedStationId(const QString& id);

// Code to station id. Records whose id is not well formed are left out.
[[nodiscard]] QHash<QString, QString> ReadStationIds(const QByteArray& fileText);

} // namespace cirrovane::gateway

#include "GatewayPass.h"
#include "LocationsFile.h"

#include <QStringList>

namespace cirrovane::gateway {

// The stations of a pass: those named in `codes` (every city of the list when empty), in
// that order, each with its id from `ids` or none. A code the city list lacks goes to
// `unknown`.
[[nodiscard]] std::vector<PassStation> SelectStations(const std::vector<LocationRecord>& cities,
                                                      const QHash<QString, QString>& ids,
                                                      const QStringList& codes,
                                                      QStringList& unknown);

} // namespace cirrovane::gateway
