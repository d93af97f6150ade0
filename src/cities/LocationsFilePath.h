#pragma once

#include <QString>

// Where the city list CirrovaneLocations.txt is read from (see DataFilePath).
[[nodiscard]] QString LocationsFilePath();
