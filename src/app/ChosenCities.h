#pragma once

#include "ReportRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <chrono>
#include <optional>
#include <string>

class SettingsStore;

// One chosen city's state from one Update All cycle to the next. An empty report means not yet
// fetched; no `read`, not yet read.
struct CityRecord {
    QString name;       // as the city's entry names it; the row shows it until a report
    QString code;       // the station code the request asks for
    std::string report; // the server's reply, exactly as received
    QDateTime readAt;   // when the report came in, on the wall clock as it read then
    // The report read once: the row, the panel, the viewer and the announcements take from it.
    std::optional<cirrovane::ReportRecord> read;
    // The moment of readAt on Clock::sinceBoot(), which no setting of the wall clock moves.
    std::chrono::milliseconds readSinceBoot{};
    // The user cancelled the row's fetch: without a report, it waits for the next update of
    // every row or the user's next click, and is not tried again by itself before.
    bool cancelled = false;
};

// The chosen cities, one record a slot, in the order of the stored list.
class ChosenCities {
public:
    static constexpr int kMax = 6;

    // Empties every record, then reads the stored list: each entry's name and code.
    void load(const SettingsStore& settings);

    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] CityRecord& operator[](int slot) { return m_records[size_t(slot)]; }
    [[nodiscard]] const CityRecord& operator[](int slot) const { return m_records[size_t(slot)]; }

    // Keeps a reply as the slot's report, read at `at` on the wall clock and `sinceBoot` on
    // the clock that counts from the system's start; it is not read yet.
    void store(int slot, std::string report, const QDateTime& at,
               std::chrono::milliseconds sinceBoot);
    // The chosen slots, in order.
    [[nodiscard]] QList<int> chosen() const;
    // The chosen slots that hold no report and whose fetch the user did not cancel, in
    // order: the rows tried again by themselves.
    [[nodiscard]] QList<int> toTry() const;
    // The chosen slots but those the user cancelled that still hold no report, in order.
    [[nodiscard]] QList<int> notCancelled() const;
    // An update of every row asks for the cancelled rows too: no Cancel holds any longer.
    void clearCancels();
    // When the reading of `slot`'s report was observed, on the wall clock as it reads `now`
    // (with `sinceBoot` on the clock since the start): the time its header states, or when
    // the report came in where that is earlier, or where the header's time cannot be read.
    // Invalid when the slot has no report. The wall clock may have been set since the report
    // came in: that changes the time shown, never the age.
    [[nodiscard]] QDateTime readingTime(int slot, const QDateTime& now,
                                        std::chrono::milliseconds sinceBoot) const;
    // The earliest readingTime() of the slots `rows`; invalid when none of them has a report.
    [[nodiscard]] QDateTime oldestReading(const QList<int>& rows, const QDateTime& now,
                                          std::chrono::milliseconds sinceBoot) const;

private:
    std::array<CityRecord, kMax> m_records;
    int m_count = 0;
};
