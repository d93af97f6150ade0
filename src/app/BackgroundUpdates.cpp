/*
 * Runs the scheduler's due updates and watch checks through QuietUpdate over the chosen cities'
 * rows, and passes what they bring to the window as signals. Each run captures `m_cycle`; its
 * `wanted` test turns false once takeOver moves the counter on or end is called. During a watch,
 * `m_watching`, `m_sameReport` and `m_watchStamp` are shared with the window's fetch callbacks:
 * holdStamp keeps the stamp back, sameReport records an unchanged report, and the newer-report
 * callback uses both. Each newer report shown is read again, and its alerts go through
 * AnnouncedAlerts to the announcer, whose keys map back to city codes.
 */
#include "BackgroundUpdates.h"

#include "ChosenCities.h"
#include "Clock.h"
#include "QuietUpdate.h"
#include "RefreshScheduler.h"
#include "ReportFetch.h"
#include "SettingsStore.h"
#include "StatementNotice.h"
#include "StatusText.h"
#include "TrayService.h"

#include <utility>

BackgroundUpdates::BackgroundUpdates(ReportFetch& fetch, ChosenCities& cities,
                                     RefreshScheduler& scheduler, const Clock& clock,
                                     SettingsStore& settings, TrayService& tray)
    : m_fetch(fetch), m_cities(cities), m_scheduler(scheduler), m_clock(clock),
      m_settings(settings), m_tray(tray), m_announced(settings) {
    connect(&m_scheduler, &RefreshScheduler::due, this, &BackgroundUpdates::refreshByItself);
    connect(&m_scheduler, &RefreshScheduler::watchDue, this, &BackgroundUpdates::watchReports);
    // The lambda captures `this`; the destructor clears it so the tray cannot call into a
    // destroyed object.
    m_tray.onMessageClicked = [this] { emit statementOpened(m_trayMessageCode); };
}

BackgroundUpdates::~BackgroundUpdates() {
    m_tray.onMessageClicked = nullptr;
}

void BackgroundUpdates::takeOver() {
    m_watching = false;
    // Runs in progress hold the old cycle, so their `wanted()` turns false from now on.
    ++m_cycle;
}

bool BackgroundUpdates::holdStamp(const QDateTime& when) {
    if (m_watching)
        m_watchStamp = when;
    return m_watching;
}

bool BackgroundUpdates::sameReport(int slot, const std::string& report) {
    // True only inside a watch. The newer-report callback reads and resets the flag.
    m_sameReport = m_watching && report == m_cities[slot].report;
    return m_sameReport;
}

void BackgroundUpdates::plan(bool everyRow) {
    // With no chosen city, or once the application ends, the scheduler is stopped rather than
    // planned.
    if (m_cities.count() == 0 || m_ended) {
        m_scheduler.stop();
        return;
    }
    m_scheduler.plan(everyRow, !m_cities.toTry().isEmpty());
}

void BackgroundUpdates::refreshByItself(bool everyRow) {
    if (m_ended)
        return;
    const int cycle = m_cycle;
    const QDateTime started = m_clock.now();
    // An update of every row forgets earlier cancels, so those rows are asked again.
    if (everyRow)
        m_cities.clearCancels();
    QuietUpdate update(
        m_fetch, m_cities, [this, cycle] { return wanted(cycle); },
        [this] { return m_scheduler.userBusy(); }, [this](int slot) { showNewerReport(slot); });
    const QuietUpdate::Result result = update.run(everyRow ? m_cities.chosen() : m_cities.toTry());
    switch (result.end) {
    // Abandoned returns with the schedule and the status line left as they are.
    case QuietUpdate::End::Abandoned:
        return;
    case QuietUpdate::End::ForUser:
        m_scheduler.waitForUser();
        return;
    case QuietUpdate::End::Cancelled:
        // Cancelled marks the rows it did not reach, then finishes as Done does.
        holdCancelled(result.cancelled);
        [[fallthrough]];
    case QuietUpdate::End::Done:
        emit rowsChecked();
        plan(everyRow);
        break;
    }
    // Failed rows take precedence; otherwise old readings, if any, are reported.
    if (!result.failed.isEmpty())
        showRefreshFailure(result.failed, result.notReached, started);
    else
        showOldReports();
}

void BackgroundUpdates::watchReports() {
    if (m_ended)
        return;
    const int cycle = m_cycle;
    // Set before the run, so the window's callbacks see the watch during its fetches.
    m_watching = true;
    QuietUpdate check(
        m_fetch, m_cities, [this, cycle] { return wanted(cycle); },
        [this] { return m_scheduler.userBusy(); },
        [this](int slot) {
            // The flag is read and cleared at once: an unchanged report neither moves the stamp
            // nor is read again, and the flag covers one fetch only.
            if (std::exchange(m_sameReport, false))
                return;
            // The stamp kept back by holdStamp is shown only now that the report turned out to
            // differ.
            emit stampChanged(m_watchStamp);
            showNewerReport(slot);
        });
    const QuietUpdate::Result result = check.run(m_cities.notCancelled());
    // Cleared after the run, so later fetches by the user show their status and stamp as usual.
    m_watching = false;
    m_sameReport = false;
    if (result.end == QuietUpdate::End::Cancelled)
        holdCancelled(result.cancelled);
    // A watch never plans the next run; Abandoned and ForUser emit nothing.
    if (result.end == QuietUpdate::End::Done || result.end == QuietUpdate::End::Cancelled)
        emit rowsChecked();
}

// The user gave up on the server: the rows the update had still to ask are not tried again by
// themselves before the next update of every row.
void BackgroundUpdates::holdCancelled(const QList<int>& rows) {
    for (int slot : rows)
        m_cities[slot].cancelled = true;
}

// A newer report replaces the row's reading and everything read from the old one.
void BackgroundUpdates::showNewerReport(int slot) {
    CityRecord& city = m_cities[slot];
    // Qt's dayOfWeek gives 1 (Monday) to 7 (Sunday).
    city.read = cirrovane::ReadReport(city.report, m_clock.now().date().dayOfWeek(),
                                      city.code.toStdString());
    emit newerReport(slot, city.read->Conditions);
    noteAlerts(slot);
}

// The key of an alert's message: its city's code and its event. Codes hold no "/".
namespace {
QString AlertKey(const QString& code, const QString& event) {
    // The city is the text before the first "/". "DTW/Flood Watch" gives "DTW", even when an event
    // itself contains "/".
    return code + u'/' + event;
}
QString CityOfKey(const QString& key) {
    return key.section(u'/', 0, 0);
}
} // namespace

void BackgroundUpdates::noteAlerts(int slot) {
    const CityRecord& city = m_cities[slot];
    const std::vector<cirrovane::Alert> alerts =
        city.read ? city.read->Alerts : std::vector<cirrovane::Alert>{};
    QList<QString> codes;
    for (const int chosen : m_cities.chosen())
        codes << m_cities[chosen].code;
    // Cities no longer chosen are forgotten first, without Ended changes for their alerts.
    m_announced.keepOnly(codes);
    // Runs even without an announcer, so the told list stays current; the changes are then
    // dropped.
    const QList<AnnouncedAlerts::Change> changes = m_announced.take(city.code, alerts);
    if (!m_announcer)
        return;
    // The setting is read on each call. Ended alerts are withdrawn whatever it says.
    const bool announcing =
        AnnouncingOn(m_settings.ReadSetting(QStringLiteral("AnnounceStatements")));
    for (const AnnouncedAlerts::Change& change : changes) {
        const QString key = AlertKey(city.code, change.event);
        switch (change.kind) {
        case AnnouncedAlerts::Change::Kind::Ended:
            m_announcer->withdraw(key);
            break;
        case AnnouncedAlerts::Change::Kind::New:
            if (announcing)
                m_announcer->announce(AlertAnnouncement(change.alert, nullptr, city.name), key);
            break;
        case AnnouncedAlerts::Change::Kind::Updated:
            if (announcing)
                m_announcer->announce(AlertAnnouncement(change.alert, &change.before, city.name),
                                      key);
            break;
        }
    }
}

void BackgroundUpdates::announceThrough(Announcer* announcer) {
    // Connections from the previous announcer to this object are cut first.
    if (m_announcer)
        m_announcer->disconnect(this);
    m_announcer = announcer;
    if (!announcer)
        return;
    connect(announcer, &Announcer::opened, this,
            [this](const QString& key) { emit statementOpened(CityOfKey(key)); });
    connect(announcer, &Announcer::unavailable, this,
            [this](const Announcement& message, const QString& key) {
                // Remembers the city, so a click on the tray message opens its statement.
                m_trayMessageCode = CityOfKey(key);
                m_tray.showMessage(message.summary, message.body, message.critical);
            });
}

void BackgroundUpdates::showRefreshFailure(const QList<int>& failed, bool notReached,
                                           const QDateTime& at) {
    // The text draws on the failure kind, the number of failed rows, the first failed row's code,
    // the start time, the oldest reading among the failed rows, the next planned update and the
    // stale limit.
    emit statusChanged(
        RefreshFailureText({notReached, int(failed.size()), m_cities[failed.first()].code, at,
                            m_cities.oldestReading(failed, m_clock.now(), m_clock.sinceBoot()),
                            m_scheduler.next(), m_scheduler.staleAfter()},
                           m_clock.now()));
}

void BackgroundUpdates::showOldReports() {
    const QDateTime now = m_clock.now();
    QList<int> old;
    QDateTime oldest;
    for (const int slot : m_cities.chosen()) {
        const QDateTime readAt = m_cities.readingTime(slot, now, m_clock.sinceBoot());
        if (!IsOldReading(readAt, now, m_scheduler.staleAfter()))
            continue;
        old << slot;
        // Keeps the earliest reading time among the old rows; only the first old row's code is
        // shown.
        if (!oldest.isValid() || readAt < oldest)
            oldest = readAt;
    }
    // When no reading is old, the status line is left unchanged.
    if (!old.isEmpty())
        emit statusChanged(
            OldReportsText({int(old.size()), m_cities[old.first()].code, oldest}, now));
}
