#pragma once

#include "Timer.h"

#include <optional>

// A timer whose time runs out only when the test says so.
class ManualTimer final : public Timer {
public:
    void start(std::chrono::milliseconds wait, std::function<void()> due) override {
        delay = wait;
        m_due = std::move(due);
    }
    void stop() override {
        delay.reset();
        m_due = nullptr;
    }
    // Runs what was due, as the event loop would; false when nothing was.
    bool fire() {
        std::function<void()> due = std::exchange(m_due, nullptr);
        delay.reset();
        if (!due)
            return false;
        due();
        return true;
    }

    std::optional<std::chrono::milliseconds> delay; // of the start pending, if any

private:
    std::function<void()> m_due;
};
