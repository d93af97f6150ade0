#pragma once
// The main window. How a click becomes a filled row: a view button's selection (by the user,
// by the Update All cycle, or by a closing viewer or panel) runs onViewButton with its index
// n, which names a city slot and a view kind (ViewButton). When the slot has no report yet,
// ReportFetch sends "0/um-weather/CODE.DAT" and waits in a local event loop while the socket's
// data piles up; when the server closes, storeReport keeps the bytes as RawReport(slot). The
// kind then picks the view: Current runs ReadCurrentConditions over the report and
// ShowCurrentConditions writes the record into CityRow `slot` (and keeps the text after the
// observation line as ForecastText); Forecast cuts ForecastText into the forecast panel;
// FullText and Statement open the text viewer. RefreshCities resets every row, reads the
// chosen cities and selects each row's current-conditions button in turn, then hands the
// first row's summary to the tray icon.

#include "AppServices.h"
#include "FetchView.h"
#include "RefreshPlan.h"
#include "ViewButton.h"
#include "frmText.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

class CityRow;
class ForecastPanel;
class CaptionLabel;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class ReportFetch;
class frmTrayIcon;
namespace cirrovane {
struct CurrentConditions;
}

class frmCirrovane : public QWidget, private FetchView {
    Q_OBJECT
public:
    static constexpr int kSlots = 6;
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

    [[nodiscard]] ReportFetch& fetch() { return *m_fetch; }
    [[nodiscard]] CityRow* row(int slot) const { return m_rows[size_t(slot)]; }
    [[nodiscard]] ForecastPanel* panel() const { return m_panel; }
    [[nodiscard]] frmText* textViewer() const { return m_viewer; }
    [[nodiscard]] QMenu* fileMenu() const { return mnuFile; }

    int NumCities = 0;
    int CityIndex = 0;
    int OptionIndex = 0;
    ViewButton::Kind ViewKind = ViewButton::Kind::Current;
    std::array<QString, kSlots> CityCode;
    std::array<std::string, kSlots> RawReport;
    std::array<std::string, kSlots> ForecastText;
    std::array<std::string, kSlots> StatementText;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildHeadings(QFrame* frame1);
    void buildRows(QFrame* frame1);
    void buildFoot(QFrame* frame1);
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

    // Updates by themselves (see the .cpp).
    // Marks the user's own action from here to the end of the scope: an update waits.
    [[nodiscard]] QScopeGuard<std::function<void()>> userAction();
    [[nodiscard]] bool userBusy() const;
    // After a cycle over every row, or a retry of the rows without a report.
    void planRefresh(bool everyRow);
    void armRefresh();
    void resumeRefresh();
    void refreshByItself(bool everyRow);
    void showNewerReport(int slot);
    [[nodiscard]] QString refreshFailureText(const QList<int>& failed, bool notReached,
                                             const QDateTime& at) const;

    // FetchView
    void setStatus(const QString& text) override;
    void setStamp(const QDateTime& when) override;
    void clearViewButton(int optionIndex) override;
    void storeReport(int slot, const std::string& report) override;

    AppServices m_services;
    std::unique_ptr<ReportFetch> m_fetch;
    std::array<CityRow*, kSlots> m_rows{};
    ForecastPanel* m_panel = nullptr;
    CaptionLabel* m_status = nullptr;
    QLabel* m_stamp = nullptr;
    QMenu* mnuFile = nullptr;
    QPointer<frmText> m_viewer;
    frmTrayIcon* m_tray = nullptr;
    int m_cycle = 0;             // a newer Update All makes an older, still waiting one stop
    bool m_missingQuiet = false; // the start-up cycle's next fetch tells no missing report
    QList<int> m_missingAtStart; // rows the start-up cycle found no report for
    bool m_quitting = false;
    std::array<QDateTime, kSlots> m_readAt; // when each row's report came in

    int m_userActions = 0;         // nested actions of the user under way
    bool m_refreshWaiting = false; // an update came due and waits for the user
    bool m_refreshing = false;     // an update is running
    RefreshPlan m_refreshPlan;
};
