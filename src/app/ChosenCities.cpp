#include "ChosenCities.h"

#include "CityEntry.h"
#include "CityList.h"
#include "CurrentConditions.h"
#include "ObservationTime.h"

#include <QTimeZone>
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

QList<int> ChosenCities::toTry() const {
    QList<int> rows;
    for (int i : notCancelled())
        if (m_records[size_t(i)].report.empty())
            rows << i;
    return rows;
}

QDateTime ChosenCities::readingTime(int slot, const QDateTime& now,
                                    std::chrono::milliseconds sinceBoot) const {
    const CityRecord& record = m_records[size_t(slot)];
    if (!record.readAt.isValid())
        return {};
    const QDateTime cameIn = now.addMSecs(-(sinceBoot - record.readSinceBoot).count());
    // A stated time after the report came in (rounded up to its hour, or a station's clock
    // ahead) says nothing older than its coming in does.
    // The record read for the row when there is one, so the report is not read again.
    const auto header = record.read ? record.read->Conditions.DateTime
                                    : cirrovane::ReadCurrentConditions(record.report).DateTime;
    if (!header)
        return cameIn;
    const auto observed = cirrovane::ReadObservationTime(
        *header, std::chrono::sys_seconds(std::chrono::seconds(now.toSecsSinceEpoch())));
    if (!observed)
        return cameIn;
    const QDateTime stated =
        QDateTime::fromSecsSinceEpoch(observed->time_since_epoch().count(), Qt::UTC)
            .toTimeZone(now.timeZone());
    return stated < cameIn ? stated : cameIn;
}

QList<int> ChosenCities::notCancelled() const {
    QList<int> rows;
    for (int i = 0; i < m_count; ++i)
        if (!m_records[size_t(i)].cancelled || !m_records[size_t(i)].report.empty())
            rows << i;
    return rows;
}

void ChosenCities::clearCancels() {
    for (CityRecord& record : m_records)
        record.cancelled = false;
}

QDateTime ChosenCities::oldestReading(const QList<int>& rows, const QDateTime& now,
                                      std::chrono::milliseconds sinceBoot) const {
    QDateTime oldest;
    for (const int slot : rows) {
        const QDateTime t = readingTime(slot, now, sinceBoot);
        if (t.isValid() && (!oldest.isValid() || t < oldest))
            oldest = t;
    }
    return oldest;
}
