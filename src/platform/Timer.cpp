#include "Timer.h"

#include <utility>

SystemTimer::SystemTimer() {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { onTimeout(); });
}

void SystemTimer::start(std::chrono::milliseconds delay, std::function<void()> due) {
    m_due = std::move(due);
    m_timer.start(delay);
}

void SystemTimer::stop() {
    m_timer.stop();
    m_due = nullptr;
}

void SystemTimer::onTimeout() {
    // The call may start the timer again, which replaces m_due: run a copy.
    const std::function<void()> due = std::exchange(m_due, nullptr);
    if (due)
        due();
}
