#include "BackgroundUpdates.h"

#include "ChosenCities.h"
#include "Clock.h"
#include "QuietUpdate.h"
#include "RefreshScheduler.h"
#include "ReportFetch.h"
#include "StatusText.h"

#include <utility>

BackgroundUpdates::BackgroundUpdates(ReportFetch& fetch, ChosenCities& cities,
                                     RefreshScheduler& scheduler, const Clock& clock,
                                     QObject* parent)
    : QObject(parent), m_fetch(fetch), m_cities(cities), m_scheduler(scheduler), m_clock(clock) {
    connect(&m_scheduler, &RefreshScheduler::due, this, &BackgroundUpdates::refreshByItself);
    connect(&m_scheduler, &RefreshScheduler::watchDue, this, &BackgroundUpdates::watchReports);
}

void BackgroundUpdates::takeOver() {
    m_watching = false;
    ++m_cycle;
}

bool BackgroundUpdates::holdStamp(const QDateTime& when) {
    if (m_watching)
        m_watchStamp = when;
    return m_watching;
}

bool BackgroundUpdates::sameReport(int slot, const std::string& report) {
    m_sameReport = m_watching && report == m_cities[slot].report;
    return m_sameReport;
}

void BackgroundUpdates::plan(bool everyRow) {
    if (m_cities.count() == 0 || m_ended) {
        m_scheduler.stop();
        return;
    }
    m_scheduler.plan(everyRow, !m_cities.withoutReport().isEmpty());
}

void BackgroundUpdates::refreshByItself(bool everyRow) {
    if (m_ended)
        return;
    const int cycle = m_cycle;
    const QDateTime started = m_clock.now();
    QuietUpdate update(
        m_fetch, m_cities, [this, cycle] { return wanted(cycle); },
        [this] { return m_scheduler.userBusy(); }, [this](int slot) { showNewerReport(slot); });
    const QuietUpdate::Result result =
        update.run(everyRow ? m_cities.chosen() : m_cities.withoutReport());
    switch (result.end) {
    case QuietUpdate::End::Abandoned:
        return;
    case QuietUpdate::End::ForUser:
        m_scheduler.waitForUser();
        return;
    case QuietUpdate::End::Cancelled:
    case QuietUpdate::End::Done:
        emit rowsChecked();
        plan(everyRow);
        break;
    }
    if (!result.failed.isEmpty())
        showRefreshFailure(result.failed, result.notReached, started);
}

void BackgroundUpdates::watchReports() {
    if (m_ended)
        return;
    const int cycle = m_cycle;
    m_watching = true;
    QuietUpdate check(
        m_fetch, m_cities, [this, cycle] { return wanted(cycle); },
        [this] { return m_scheduler.userBusy(); },
        [this](int slot) {
            if (std::exchange(m_sameReport, false))
                return;
            emit stampChanged(m_watchStamp);
            showNewerReport(slot);
        });
    const QuietUpdate::Result result = check.run(m_cities.chosen());
    m_watching = false;
    m_sameReport = false;
    if (result.end == QuietUpdate::End::Done || result.end == QuietUpdate::End::Cancelled)
        emit rowsChecked();
}

// A newer report replaces the row's reading and everything read from the old one.
void BackgroundUpdates::showNewerReport(int slot) {
    CityRecord& city = m_cities[slot];
    city.forecastText.clear();
    city.statementText.clear();
    emit newerReport(slot, cirrovane::ReadCurrentConditions(city.report));
}

void BackgroundUpdates::showRefreshFailure(const QList<int>& failed, bool notReached,
                                           const QDateTime& at) {
    emit statusChanged(RefreshFailureText(
        {notReached, int(failed.size()), m_cities[failed.first()].code, at,
         m_cities.oldestReading(failed), m_scheduler.next(), m_scheduler.staleAfter()},
        m_clock.now()));
}
