#include "RefreshPlan.h"

#include <algorithm>

namespace {
constexpr std::chrono::minutes kDefaultInterval{10}; // the gateway's pass interval
constexpr std::chrono::minutes kShortestInterval{5};
constexpr std::chrono::minutes kLongestInterval{24 * 60};
// A statement reaches its row within a minute, at one wake a minute at most.
constexpr std::chrono::seconds kDefaultWatch{60};
constexpr std::chrono::seconds kShortestWatch{30};
constexpr std::chrono::seconds kLongestWatch{3600};
} // namespace

std::optional<std::chrono::minutes> RefreshPlan::intervalFrom(const QString& setting) {
    bool number = false;
    const qlonglong minutes = setting.trimmed().toLongLong(&number);
    if (!number)
        return kDefaultInterval;
    if (minutes == 0)
        return std::nullopt;
    return std::chrono::minutes(
        std::clamp<qlonglong>(minutes, kShortestInterval.count(), kLongestInterval.count()));
}

std::optional<std::chrono::seconds> RefreshPlan::watchFrom(const QString& setting) {
    bool number = false;
    const qlonglong seconds = setting.trimmed().toLongLong(&number);
    if (!number)
        return kDefaultWatch;
    if (seconds == 0)
        return std::nullopt;
    return std::chrono::seconds(
        std::clamp<qlonglong>(seconds, kShortestWatch.count(), kLongestWatch.count()));
}

void RefreshPlan::watched(Time began, Time now) {
    if (planned() && m_watchEvery)
        m_watch = std::max<Time>(began + *m_watchEvery, now + *m_watchEvery / 6);
    else
        m_watch.reset();
}

void RefreshPlan::plan(Time now, std::optional<std::chrono::minutes> interval, bool everyRow,
                       bool missing) {
    const bool wasPlanned = planned();
    m_interval = interval;
    if (!m_interval) {
        m_missingRows.reset();
        m_watch.reset();
        return;
    }
    watched(now, now);
    if (everyRow || !wasPlanned)
        m_everyRow = now + *m_interval;
    if (missing) {
        m_missingRows = now + nextTry(now);
    } else {
        m_missingRows.reset();
        restartTries();
    }
}

void RefreshPlan::restartTries() {
    m_triesBegan.reset();
    m_retryDelay = kFirstSlowTry;
}

RefreshPlan::Time RefreshPlan::nextTry(Time now) {
    if (!m_triesBegan)
        m_triesBegan = now;
    if (now - *m_triesBegan < kQuickTries)
        return kQuickTry;
    const Time delay = std::min<Time>(m_retryDelay, *m_interval);
    m_retryDelay = std::min<Time>(2 * m_retryDelay, *m_interval);
    return delay;
}

void RefreshPlan::updateEveryRowBy(Time at) {
    if (planned())
        m_everyRow = std::min(m_everyRow, at);
}

RefreshPlan::Time RefreshPlan::next() const {
    Time next = m_missingRows ? std::min(*m_missingRows, m_everyRow) : m_everyRow;
    return m_watch ? std::min(*m_watch, next) : next;
}

RefreshPlan::Time RefreshPlan::wait(Time now) const {
    return std::clamp<Time>(next() - now, Time::zero(), m_interval.value_or(kDefaultInterval));
}

RefreshPlan::Due RefreshPlan::due(Time now) const {
    if (!m_interval)
        return Due::Nothing;
    if (now >= m_everyRow)
        return Due::EveryRow;
    if (m_missingRows && now >= *m_missingRows)
        return Due::MissingRows;
    if (m_watch && now >= *m_watch)
        return Due::Watch;
    return Due::Nothing;
}
