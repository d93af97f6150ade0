#pragma once
// The chosen cities as kept in the settings: the count under "NumSelectedCities", then one
// city entry per key "City0" .. "City5".

#include <QStringList>

class SettingsStore;

// The stored list, in key order. A count that is not a whole number gives no cities, one
// above 6 is read as 6, and a missing entry is read as "".
[[nodiscard]] QStringList ReadCityList(const SettingsStore& store);

// Writes the count and the entries, and saves them together. Keys beyond the new count
// keep whatever they held; readers stop at the count.
void WriteCityList(SettingsStore& store, const QStringList& entries);
