#pragma once

#include <QString>

// Where the city list is read from: CirrovaneLocations.txt beside the executable, else in
// <executable folder>/../share/cirrovane (an installed tree). When neither exists, the path
// beside the executable, so a failure message names the place users look first.
[[nodiscard]] QString LocationsFilePath();
