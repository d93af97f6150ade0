#include "RefreshPlan.h"

#include <algorithm>

namespace {
constexpr std::chrono::minutes kDefaultInterval{10}; // the gateway's pass interval
constexpr std::chrono::minutes kShortestInterval{5};
constexpr std::chrono::minutes kLongestInterval{24 * 60};

QDateTime later(const QDateTime& t, std::chrono::minutes by) {
    return t.addSecs(std::chrono::duration_cast<std::chrono::seconds>(by).count());
}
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

void RefreshPlan::plan(const QDateTime& now, std::optional<std::chrono::minutes> interval,
                       bool everyRow, bool missing) {
    m_interval = interval;
    if (!m_interval) {
        m_everyRow = m_missingRows = QDateTime();
        return;
    }
    if (everyRow || !m_everyRow.isValid())
        m_everyRow = later(now, *m_interval);
    if (missing) {
        m_missingRows = later(now, m_retryDelay);
        m_retryDelay = std::min(2 * m_retryDelay, *m_interval);
    } else {
        m_missingRows = QDateTime();
        m_retryDelay = kFirstTry;
    }
}

QDateTime RefreshPlan::next() const {
    return m_missingRows.isValid() && m_missingRows < m_everyRow ? m_missingRows : m_everyRow;
}

std::chrono::milliseconds RefreshPlan::wait(const QDateTime& now) const {
    const qint64 longest = std::chrono::milliseconds(m_interval.value_or(kDefaultInterval)).count();
    return std::chrono::milliseconds(std::clamp<qint64>(now.msecsTo(next()), 0, longest));
}

RefreshPlan::Due RefreshPlan::due(const QDateTime& now) const {
    if (!m_interval)
        return Due::Nothing;
    if (now >= m_everyRow)
        return Due::EveryRow;
    if (m_missingRows.isValid() && now >= m_missingRows)
        return Due::MissingRows;
    return Due::Nothing;
}
