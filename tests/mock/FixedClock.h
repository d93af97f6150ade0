#pragma once

#include "Clock.h"

// A clock that moves only when the test moves it. advance() moves all of its times, as time
// passing does; sleep() all but the monotonic one, as a system asleep does; setting `time`
// alone is the wall clock being set.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime t) : time(std::move(t)) {}
    [[nodiscard]] QDateTime now() const override { return time; }
    [[nodiscard]] std::chrono::milliseconds monotonic() const override { return elapsed; }
    [[nodiscard]] std::chrono::milliseconds sinceBoot() const override { return booted; }
    void advance(std::chrono::milliseconds by) {
        sleep(by);
        elapsed += by;
    }
    void sleep(std::chrono::milliseconds by) {
        time = time.addMSecs(by.count());
        booted += by;
    }

    QDateTime time;
    std::chrono::milliseconds elapsed{1000000}; // the monotonic time
    std::chrono::milliseconds booted{5000000};  // the time since boot
};
