#include "CityList.h"

#include "CityEntry.h"
#include "SettingsStore.h"

namespace {

[[nodiscard]] QString CityKey(qsizetype i) {
    return QStringLiteral("City") + QString::number(i);
}

} // namespace

QStringList ReadCityList(const SettingsStore& store) {
    const QString count = store.ReadSetting(QStringLiteral("NumSelectedCities"));
    const int n = cirrovane::CityCount(count.toStdString());
    QStringList entries;
    for (int i = 0; i < n; ++i)
        entries.append(store.ReadSetting(CityKey(i)));
    return entries;
}

void WriteCityList(SettingsStore& store, const QStringList& entries) {
    // One save for the whole list: saving key by key could leave, after a kill, a count
    // from one list with the entries of another.
    QList<std::pair<QString, QString>> values{
        {QStringLiteral("NumSelectedCities"), QString::number(entries.size())}};
    for (qsizetype i = 0; i < entries.size(); ++i)
        values.append({CityKey(i), entries.at(i)});
    store.WriteSettings(values);
}
