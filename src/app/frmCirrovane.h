#pragma once
// The main window. How a click becomes a filled row: a view button's selection (by the user,
// by the Update All cycle, or by a closing viewer or panel) runs onViewButton with its index
// n, which names a city slot and a view kind (ViewButton). When the slot's record holds no
// report yet, ReportFetch sends "0/um-weather/CODE.DAT" and waits in a local event loop while
// the socket's data piles up; when the server closes, storeReport keeps the bytes in the
// slot's CityRecord. The kind then picks the view: Current reads the report once (ReadReport)
// into the record and ShowCurrentConditions has CityRow `slot` show its current conditions;
// Forecast fills the forecast panel with its sections; FullText and Statement open the text
// viewer on its forecast text or statement. The announcements take its alerts. RefreshCities resets
// every row, loads the chosen cities (ChosenCities) and selects each row's current-conditions
// button in turn, then hands the first row's summary to the tray icon. The updates that run
// by themselves are RefreshScheduler's to time and BackgroundUpdates' to run; the window
// shows what they bring.

#include "AppServices.h"
#include "ChosenCities.h"
#include "FetchView.h"
#include "RefreshScheduler.h"
#include "ViewButton.h"
#include "frmText.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <string>

class Announcer;
class BackgroundUpdates;
class CityRow;
class ForecastPanel;
class QFrame;
class QMenu;
class QPushButton;
class ReportFetch;
class StatusFoot;
class frmTrayIcon;
namespace cirrovane {
struct CurrentConditions;
struct ReportRecord;
} // namespace cirrovane

class frmCirrovane : public QWidget, private FetchView {
    Q_OBJECT
public:
    static constexpr int kSlots = ChosenCities::kMax;
    static constexpr int kViewButtons = kSlots * ViewButton::kKinds;

    explicit frmCirrovane(AppServices services);
    ~frmCirrovane() override;

    // Centres the window, shows it and starts the first cycle once the event loop runs.
    void Load();
    // Update All: every row emptied and fetched again.
    void RefreshCities();
    // The first cycle, at start. A city the server has no report for yet (a new gateway may
    // not have written it) shows no box: its row stays empty, is tried again by itself, and
    // the status line says when. Everything else is told as in RefreshCities.
    void RefreshCitiesAtStart();
    // The tray icon's mouse messages; only a right-button press (516) opens the menu.
    Q_INVOKABLE void TrayIconCallback(int msg);
    void Quit();

    void ParseCurrentConditions(const std::string& report);
    void ShowCurrentConditions(int slot, const cirrovane::CurrentConditions& record);
    void ShowForecast(int slot);
    // Selects a view button as a user's click would; runs its click if it was not selected.
    void selectViewButton(int index);
    // Where a statement that appears by itself is announced; none announces nothing. A message
    // the announcer cannot show goes to the tray icon.
    void announceThrough(Announcer* announcer);
    // The statement of the city with station code `code` in the viewer, the window in front.
    void openStatement(const QString& code);

    [[nodiscard]] ReportFetch& fetch() { return *m_fetch; }
    [[nodiscard]] CityRow* row(int slot) const { return m_rows[size_t(slot)]; }
    [[nodiscard]] ForecastPanel* panel() const { return m_panel; }
    [[nodiscard]] frmText* textViewer() const { return m_viewer; }
    [[nodiscard]] QMenu* fileMenu() const { return mnuFile; }
    // The chosen cities' records, as the last Update All loaded them and the fetches filled them.
    [[nodiscard]] ChosenCities& cities() { return m_cities; }
    [[nodiscard]] const ChosenCities& cities() const { return m_cities; }
    // When the updates by themselves come; what brings them forward is connected to it.
    [[nodiscard]] RefreshScheduler& updates() { return m_updates; }
    // The view button and the city of the last click.
    [[nodiscard]] int optionIndex() const { return m_optionIndex; }
    [[nodiscard]] int cityIndex() const { return m_cityIndex; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildRows(QFrame* frame1);
    void buildCommands(QFrame* frame1);
    void buildPanel();
    void buildMenu();
    void refreshCities(bool atStart);
    void onViewButton(int n);
    void onOptions();
    // Shows the city picker; false when the application is to end instead.
    bool showPicker();
    void handOverToTray();
    void closePanel();
    void showAbout();
    // ShowCurrentConditions without the alert beep.
    void writeRow(int slot, const cirrovane::CurrentConditions& record);
    // The slot's report as read once, read now if it was not.
    const cirrovane::ReportRecord& readReport(int slot);

    void showNewerReport(int slot, const cirrovane::CurrentConditions& record);

    // FetchView
    void setStatus(const QString& text) override;
    void setStamp(const QDateTime& when) override;
    void clearViewButton(int optionIndex) override;
    void storeReport(int slot, const std::string& report) override;

    AppServices m_services;
    ChosenCities m_cities;
    RefreshScheduler m_updates;
    std::unique_ptr<ReportFetch> m_fetch;
    std::unique_ptr<BackgroundUpdates> m_background; // the updates that run by themselves
    std::array<CityRow*, kSlots> m_rows{};
    ForecastPanel* m_panel = nullptr;
    std::unique_ptr<StatusFoot> m_foot;
    QMenu* mnuFile = nullptr;
    QPointer<frmText> m_viewer;
    frmTrayIcon* m_tray = nullptr;
    int m_cityIndex = 0;         // the city of the last click
    int m_optionIndex = 0;       // the view button of the last click
    int m_cycle = 0;             // a newer Update All makes an older, still waiting one stop
    bool m_missingQuiet = false; // the start-up cycle's next fetch tells no missing report
    QList<int> m_missingAtStart; // rows the start-up cycle found no report for
    bool m_quitting = false;
};
