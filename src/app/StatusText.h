#pragma once
// The status line's and the tray tooltip's texts for the updates that run by themselves,
// from plain values, so that they can be checked without a window.

#include <QDateTime>
#include <QString>
#include <chrono>

// Readings are told as old once they are older than twice the update interval, and never
// sooner than after two hours.
[[nodiscard]] std::chrono::seconds StaleAfter(std::chrono::minutes interval);

// Whether a reading observed at `readAt` is told as old at `now`. A reading of no known time,
// or dated after `now` (the wall clock set back), is not.
[[nodiscard]] bool IsOldReading(const QDateTime& readAt, const QDateTime& now,
                                std::chrono::seconds staleAfter);

// What an update by itself could not do.
struct RefreshFailure {
    bool notReached = false; // the server was not reached, so the remaining rows were not asked
    int cities = 0;          // how many cities were not updated
    QString code;            // the one city's code, when it is one
    QDateTime at;            // when the update started
    QDateTime oldestReading; // the oldest reading those rows still show; invalid: they have none
    QDateTime nextTry;       // when the rows without a reading are tried again
    std::chrono::seconds staleAfter{2 * 60 * 60}; // when a reading is told as old
};

// "Server not reached at 10:42; readings from 10:32": what failed, when, and how old the
// readings are that the failed rows still show; for rows that have none, when the next try
// comes ("next try at 10:52", or "next try in 20 s" within the minute). Once the readings are
// old, their age takes the place of the update's time ("Server not reached; readings from
// 10:32, 3 h old"), and a reading of another day is named by its date alone. A time of
// another day than `now` carries its date. Short enough for the status line in every
// locale's time format.
[[nodiscard]] QString RefreshFailureText(const RefreshFailure& failure, const QDateTime& now);

// Rows whose report came in but whose reading is old: the station has observed nothing newer.
struct OldReports {
    int cities = 0;          // how many rows
    QString code;            // the one city's code, when it is one
    QDateTime oldestReading; // when the oldest of their readings was observed
};

// "Old report for SPI; readings from 6:40 AM, 3 h old", or "3 old reports; readings from
// 12/13/26, 2 days old", in the words and the width of RefreshFailureText's old readings.
[[nodiscard]] QString OldReportsText(const OldReports& old, const QDateTime& now);

// The tray icon's tooltip: the first city's conditions and temperature ("Light snow, 40"),
// and when its reading is old, from when and how old ("Light snow, 40; readings from 10:32,
// 3 h old").
[[nodiscard]] QString TrayTip(const QString& conditions, const QString& temperature,
                              const QDateTime& readAt, const QDateTime& now,
                              std::chrono::seconds staleAfter);
