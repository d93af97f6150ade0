#include "ChosenCities.h"

#include "CityEntry.h"
#include "CityList.h"

#include <algorithm>
#include <optional>
#include <utility>

void ChosenCities::load(const SettingsStore& settings) {
    m_records.fill(CityRecord{});
    const QStringList entries = ReadCityList(settings);
    m_count = int(std::min<qsizetype>(entries.size(), kMax));
    for (int i = 0; i < m_count; ++i) {
        const std::string entry = entries.at(i).toStdString();
        m_records[size_t(i)].name = QString::fromStdString(cirrovane::CityEntryName(entry));
        m_records[size_t(i)].code = QString::fromStdString(cirrovane::CityEntryCode(entry));
    }
}

void ChosenCities::store(int slot, std::string report, const QDateTime& at,
                         std::chrono::milliseconds sinceBoot) {
    CityRecord& record = m_records[size_t(slot)];
    record.report = std::move(report);
    record.readAt = at;
    record.readSinceBoot = sinceBoot;
    record.read.reset();
}

QList<int> ChosenCities::chosen() const {
    QList<int> rows;
    for (int i = 0; i < m_count; ++i)
        rows << i;
    return rows;
}

QList<int> ChosenCities::withoutReport() const {
    QList<int> rows;
    for (int i = 0; i < m_count; ++i)
        if (m_records[size_t(i)].report.empty())
            rows << i;
    return rows;
}

QDateTime ChosenCities::oldestReading(const QList<int>& rows, const QDateTime& now,
                                      std::chrono::milliseconds sinceBoot) const {
    std::optional<std::chrono::milliseconds> oldest;
    for (const int slot : rows) {
        const CityRecord& record = m_records[size_t(slot)];
        if (record.readAt.isValid() && (!oldest || record.readSinceBoot < *oldest))
            oldest = record.readSinceBoot;
    }
    if (!oldest)
        return {};
    return now.addMSecs(-(sinceBoot - *oldest).count());
}
