#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

// When the window updates by itself: every row once an interval has passed since the last
// update of every row, and the rows without a report sooner, after 1, 2, 4, ... minutes up
// to the interval. Bookkeeping on the clock's times only; the window runs the updates.
class RefreshPlan {
public:
    enum class Due { Nothing, EveryRow, MissingRows };

    // RefreshMinutes as stored: absent or not a number 10, 0 never, otherwise 5 to 1440.
    [[nodiscard]] static std::optional<std::chrono::minutes> intervalFrom(const QString& setting);

    // After an update at `now` of every row (`everyRow`) or of the rows without a report;
    // `missing` tells whether a row still has none. Without an interval nothing is planned.
    void plan(const QDateTime& now, std::optional<std::chrono::minutes> interval, bool everyRow,
              bool missing);
    // The user's own Update All: the tries of rows without a report start at a minute again.
    void restartTries() { m_retryDelay = kFirstTry; }

    [[nodiscard]] bool planned() const { return m_interval.has_value(); }
    // The earlier of the next update of every row and the next try.
    [[nodiscard]] QDateTime next() const;
    // From `now` until next(), but never longer than one interval: a clock set back must not
    // put the next update off.
    [[nodiscard]] std::chrono::milliseconds wait(const QDateTime& now) const;
    [[nodiscard]] Due due(const QDateTime& now) const;

private:
    static constexpr std::chrono::minutes kFirstTry{1};

    std::optional<std::chrono::minutes> m_interval;
    std::chrono::minutes m_retryDelay = kFirstTry;
    QDateTime m_everyRow;    // the next update of every row
    QDateTime m_missingRows; // the next try of the rows without a report; none when all have one
};
