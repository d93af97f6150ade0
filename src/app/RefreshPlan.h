#pragma once

#include <QString>
#include <chrono>
#include <optional>

// When the window updates by itself: every row once an interval has passed since the last
// update of every row, and the rows without a report sooner: every 3 s in the first two
// minutes of their tries (a gateway installed with the app writes its first reports within
// seconds), then after 30 s, 60 s, 120 s, ... up to the interval; and, between them, a check of
// every row every minute for a statement that came or went (the watch), which replaces only a
// report that changed. All times are on a monotonic clock, which no change of the wall clock moves;
// bookkeeping only, the window runs the updates.
class RefreshPlan {
public:
    using Time = std::chrono::milliseconds; // on the monotonic clock
    enum class Due { Nothing, EveryRow, MissingRows, Watch };

    // RefreshMinutes as stored: absent or not a number 10, 0 never, otherwise 5 to 1440.
    [[nodiscard]] static std::optional<std::chrono::minutes> intervalFrom(const QString& setting);

    // WatchSeconds as stored: absent or not a number 60, 0 never, otherwise 30 to 3600.
    [[nodiscard]] static std::optional<std::chrono::seconds> watchFrom(const QString& setting);
    // The watch's cadence; none turns it off. It comes `watch` after each update or check.
    void setWatch(std::optional<std::chrono::seconds> watch) { m_watchEvery = watch; }
    // After a check by the watch that began at `began` and ended at `now`: the next one comes
    // one cadence after the last began, so the checks keep their minute however long each
    // takes, but never sooner than a sixth of a cadence after the last ended.
    void watched(Time began, Time now);

    // After an update at `now` of every row (`everyRow`) or of the rows without a report;
    // `missing` tells whether a row still has none. Without an interval nothing is planned.
    void plan(Time now, std::optional<std::chrono::minutes> interval, bool everyRow, bool missing);
    // The user's own Update All: the tries of rows without a report start over, quick again.
    void restartTries();
    // The readings may be old and the server reachable again (after a sleep, the network
    // back): every row is updated at `at`, unless that was planned sooner.
    void updateEveryRowBy(Time at);

    [[nodiscard]] bool planned() const { return m_interval.has_value(); }
    [[nodiscard]] std::optional<std::chrono::minutes> interval() const { return m_interval; }
    // The earliest of the next update of every row, the next try and the next check.
    [[nodiscard]] Time next() const;
    // From `now` until next(), never less than nothing nor more than one interval.
    [[nodiscard]] Time wait(Time now) const;
    [[nodiscard]] Due due(Time now) const;

    static constexpr std::chrono::seconds kQuickTry{3};
    static constexpr std::chrono::minutes kQuickTries{2};
    static constexpr std::chrono::seconds kFirstSlowTry{30};

private:
    // The wait before the next try of the rows without a report, planned at `now`.
    [[nodiscard]] Time nextTry(Time now);

    std::optional<std::chrono::minutes> m_interval;
    std::optional<Time> m_triesBegan; // when rows were first planned a try, since all had one
    Time m_retryDelay = kFirstSlowTry;
    Time m_everyRow{};                 // the next update of every row
    std::optional<Time> m_missingRows; // the next try of the rows without a report
    std::optional<std::chrono::seconds> m_watchEvery;
    std::optional<Time> m_watch; // the next check by the watch
};
