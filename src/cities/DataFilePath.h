#pragma once

#include <QString>

// Where a data file shipped with Cirrovane is read from: beside the executable, else in
// <executable folder>/../share/cirrovane (an installed tree). When neither exists, the path
// beside the executable, so a failure message names the place users look first.
[[nodiscard]] QString DataFilePath(const QString& name);
