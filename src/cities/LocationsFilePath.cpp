/*
 * Names the city list file and finds it through DataFilePath.
 */
#include "LocationsFilePath.h"

#include "DataFilePath.h"

QString LocationsFilePath() {
    return DataFilePath(QStringLiteral("CirrovaneLocations.txt"));
}
