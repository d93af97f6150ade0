#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

// A one-shot timer behind a seam, so tests can let the time run out at once instead of
// waiting for it.
class Timer {
public:
    virtual ~Timer() = default;
    // Runs `due` once, `delay` from now, from the event loop; a new start replaces the old.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> due) = 0;
    virtual void stop() = 0;
};

// Coarse on purpose: a timer that is minutes long may fire a second late, and the system
// can then wake the process together with others.
class SystemTimer final : public Timer {
public:
    SystemTimer();
    void start(std::chrono::milliseconds delay, std::function<void()> due) override;
    void stop() override;

private:
    void onTimeout();

    QTimer m_timer;
    std::function<void()> m_due;
};
