#pragma once

#include <QDateTime>
#include <QDeadlineTimer>
#include <chrono>
#include <ctime>

// The local clock, behind a seam so tests can fix "today" and "now" and move time on.
class Clock {
public:
    virtual ~Clock() = default;
    // The wall clock, for what is shown; the user or the network may set it at any time.
    [[nodiscard]] virtual QDateTime now() const = 0;
    // Time that only runs forward, whatever the wall clock is set to, from an arbitrary zero:
    // for planning. Like Qt's timers it stands still while the system sleeps.
    [[nodiscard]] virtual std::chrono::milliseconds monotonic() const = 0;
    // Time since the system started, its sleeps included, which no setting of the wall clock
    // moves: for how old a reading is.
    [[nodiscard]] virtual std::chrono::milliseconds sinceBoot() const = 0;
};

class SystemClock final : public Clock {
public:
    [[nodiscard]] QDateTime now() const override { return QDateTime::currentDateTime(); }
    [[nodiscard]] std::chrono::milliseconds monotonic() const override {
        return std::chrono::milliseconds(QDeadlineTimer::current().deadline());
    }
    [[nodiscard]] std::chrono::milliseconds sinceBoot() const override {
        timespec t{};
        clock_gettime(CLOCK_BOOTTIME, &t);
        return std::chrono::seconds(t.tv_sec) +
               std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::nanoseconds(t.tv_nsec));
    }
};
