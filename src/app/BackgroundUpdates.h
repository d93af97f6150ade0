#pragma once

#include "AnnouncedAlerts.h"
#include "Announcer.h"
#include "CurrentConditions.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <string>

class ChosenCities;
class Clock;
class RefreshScheduler;
class ReportFetch;
class SettingsStore;
class TrayService;

// The updates that run by themselves, when the scheduler says one is due. They fetch quietly
// and replace a row only with a newer report, so a failed fetch leaves the row as it was and
// the status line says since when. The watch fetches every row as an update does, but leaves
// the status line, the stamp and a row whose report came back byte for byte the same as they
// were: only a report that changed (a statement came or went, or a newer reading) is shown,
// with its stamp; a failure is left to the next update, which tells it. Each alert a report
// holds is announced once (AnnouncedAlerts): a new one by itself, an update of one in place of
// its message, and one that ended by taking its message away. The window shows what they
// bring through the signals, and asks holdsStatus(), holdStamp() and sameReport() what its
// fetch's callbacks are to show while the watch runs.
class BackgroundUpdates : public QObject {
    Q_OBJECT
public:
    BackgroundUpdates(ReportFetch& fetch, ChosenCities& cities, RefreshScheduler& scheduler,
                      const Clock& clock, SettingsStore& settings, TrayService& tray);
    ~BackgroundUpdates() override;

    // After a cycle over every row, or a retry of the rows without a report.
    void plan(bool everyRow);
    // An update by itself over every row, or over the rows without a report only.
    void refreshByItself(bool everyRow);
    // The watch's check of every row.
    void watchReports();
    // Tells on the status line that `failed` got no newer report in the update begun `at`.
    void showRefreshFailure(const QList<int>& failed, bool notReached, const QDateTime& at);
    // Tells on the status line which rows' readings are old by the time their reports state,
    // after an update that brought every row a report; says nothing when none is.
    void showOldReports();

    // The user starts something: what it fetches is told as ever, also inside a watch.
    void userStarts() { m_watching = false; }
    // The user's Update All: an update or check under way stops after its fetch.
    void takeOver();
    // The application ends: nothing runs or is planned by itself any more.
    void end() { m_ended = true; }

    // Where alerts are announced; none announces nothing. A message the announcer cannot show
    // goes to the tray icon.
    void announceThrough(Announcer* announcer);
    // The row of `slot` shows its report: each of its alerts not announced before is, an
    // alert announced before that changed is announced as updated, and one that is gone has
    // its message taken away.
    void noteAlerts(int slot);

    // While the watch runs, the status line stays as it is.
    [[nodiscard]] bool holdsStatus() const { return m_watching; }
    // While the watch runs, the stamp waits until its report turns out to have changed; true
    // when it was held back.
    bool holdStamp(const QDateTime& when);
    // Whether the watch's fetch of `slot` brought the report the row holds, which then stays.
    bool sameReport(int slot, const std::string& report);

signals:
    // A newer report of `slot` was kept: the row shows `record` in place of all it read before.
    void newerReport(int slot, const cirrovane::CurrentConditions& record);
    void stampChanged(const QDateTime& when);
    void statusChanged(const QString& text);
    // An update or check went over its rows: what the tray carries may have changed.
    void rowsChecked();
    // The user asked for the statement of the city with station code `code`, from its message.
    void statementOpened(const QString& code);

private:
    void showNewerReport(int slot);
    void holdCancelled(const QList<int>& rows);
    [[nodiscard]] bool wanted(int cycle) const { return !m_ended && cycle == m_cycle; }

    ReportFetch& m_fetch;
    ChosenCities& m_cities;
    RefreshScheduler& m_scheduler;
    const Clock& m_clock;
    SettingsStore& m_settings;
    TrayService& m_tray;
    int m_cycle = 0;           // moved on by the user's Update All, which takes over
    bool m_ended = false;      // the application ends
    bool m_watching = false;   // the watch's check runs: the status line and stamp stay
    bool m_sameReport = false; // the watch's last fetch brought the report the row holds
    QDateTime m_watchStamp;    // when the watch's last fetch connected
    QPointer<Announcer> m_announcer;
    AnnouncedAlerts m_announced;
    QString m_trayMessageCode; // the city of the tray's last message
};
