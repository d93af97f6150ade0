/*
 * Builds the main window from twip coordinates and runs its work. The Update All cycle in
 * refreshCities selects each row's current-conditions button, and each selection reaches
 * onViewButton, which fetches a missing report through ReportFetch, waits for it, then picks the
 * view by the button's kind. ReportFetch calls back through the FetchView overrides, and
 * BackgroundUpdates reaches the window through the signals connected in the constructor. Clicks, a
 * newer cycle or Quit can run inside any wait, so m_cycle and m_quitting are checked after each
 * one, and the shared m_cityIndex and m_optionIndex are restored.
 */
#include "frmCirrovane.h"

#include "AppIcon.h"
#include "AppInfo.h"
#include "BackgroundUpdates.h"
#include "Beep.h"
#include "CityList.h"
#include "CityRow.h"
#include "Clock.h"
#include "CoveredAccessKey.h"
#include "CurrentConditions.h"
#include "DesignFont.h"
#include "DesignPalette.h"
#include "ForecastPanel.h"
#include "ForecastSections.h"
#include "ReportFetch.h"
#include "SettingsStore.h"
#include "StatusFoot.h"
#include "StatusText.h"
#include "TrayService.h"
#include "Twips.h"
#include "frmAbout.h"
#include "frmOptions.h"
#include "frmText.h"
#include "frmTrayIcon.h"

#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <utility>

namespace {
using Kind = ViewButton::Kind;

// The window's font, and the window and its frame in twips.
constexpr int kWindowPoints = 8;
// Converted to pixels through twips() in buildLayout, as are the frame and command rectangles.
constexpr QSize kWindowSize(9165, 5670);
constexpr QRect kFrame1(0, -120, 9135, 5775);
// The four command buttons stand in a line, all of one size.
constexpr int kCommandTop = 5280;
constexpr QSize kCommandSize(960, 405);
// Each left edge is the one before plus 1080, the 960-twip width and a 120-twip gap: 4680, 5760,
// 6840, 7920.
constexpr int kUpdateLeft = 4680;
constexpr int kOptionsLeft = 5760;
constexpr int kCancelLeft = 6840;
constexpr int kExitLeft = 7920;
// The tray's mouse message for a right-button press, which opens the menu.
constexpr int kRightButtonDown = 516;
// Text colours for the viewer, as 0x00BBGGRR.
constexpr quint32 kViewerBlack = 0x000000;
// Only the red byte is set, so this is pure red; Init takes one of these two colours.
constexpr quint32 kViewerRed = 0x0000FF;

} // namespace

// m_updates is built in the initializer list from m_services, which is declared before it. The
// fetch must exist before buildLayout, because buildCommands connects Cancel to it.
frmCirrovane::frmCirrovane(AppServices services)
    : QWidget(nullptr), m_services(std::move(services)),
      m_updates(m_services.clock, m_services.refreshTimer, m_services.settings) {
    setObjectName(QStringLiteral("frmCirrovane"));
    // The window hands over its private FetchView base, through which the fetch sets status and
    // stamp and stores replies.
    m_fetch = std::make_unique<ReportFetch>(static_cast<FetchView&>(*this), m_services.boxes,
                                            m_services.clock, m_services.server, this);
    buildLayout();
    // The forecast panel and the text viewer count as the user at work while shown.
    m_updates.setBusyWhile(
        [this] { return !m_panel->isHidden() || (m_viewer && !m_viewer->isHidden()); });
    m_background = std::make_unique<BackgroundUpdates>(
        *m_fetch, m_cities, m_updates, m_services.clock, m_services.settings, m_services.tray);
    connect(m_background.get(), &BackgroundUpdates::newerReport, this,
            &frmCirrovane::showNewerReport);
    // These stamps go straight to the foot, without the holdStamp check that setStamp makes.
    connect(m_background.get(), &BackgroundUpdates::stampChanged, this,
            [this](const QDateTime& when) { m_foot->setStamp(when); });
    connect(m_background.get(), &BackgroundUpdates::statusChanged, this, &frmCirrovane::setStatus);
    connect(m_background.get(), &BackgroundUpdates::rowsChecked, this,
            &frmCirrovane::handOverToTray);
    connect(m_background.get(), &BackgroundUpdates::statementOpened, this,
            &frmCirrovane::openStatement);
}

// The scheduler and the fetch are stopped before the members go. After Quit, m_tray is null, and
// deleting null does nothing.
frmCirrovane::~frmCirrovane() {
    m_updates.stop();
    m_fetch->Shutdown();
    delete m_tray;
}

// buildPanel must follow buildCommands, because it finds cmdOptions by object name.
void frmCirrovane::buildLayout() {
    setWindowTitle(QStringLiteral("Cirrovane"));
    // The layout was drawn for an 8-point "MS Sans Serif" window font.
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), kWindowPoints));
    UseDesignPalette(*this);
    setWindowIcon(AppIcon());
    resize(twips(kWindowSize.width()), twips(kWindowSize.height()));

    auto* frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(twipsRect(kFrame1));
    CityRow::addColumnHeadings(frame1);
    buildRows(frame1);
    m_foot = std::make_unique<StatusFoot>(frame1);
    buildCommands(frame1);
    buildPanel();
    buildMenu();
}

// Only row 0 shows until refreshCities shows one row per loaded city. Every row's selection goes
// to onViewButton.
void frmCirrovane::buildRows(QFrame* frame1) {
    for (int i = 0; i < kSlots; ++i) {
        auto* row = new CityRow(i, frame1);
        row->setVisible(i == 0);
        connect(row, &CityRow::viewSelected, this, &frmCirrovane::onViewButton);
        m_rows[size_t(i)] = row;
    }
}

void frmCirrovane::buildCommands(QFrame* frame1) {
    // All four buttons share a top and a size and differ only in their left edge. They are
    // parented to frame1, so they go with it.
    const auto command = [frame1](const char* name, const char* text, int left) {
        auto* button = new QPushButton(QLatin1String(text), frame1);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(
            twipsRect(left, kCommandTop, kCommandSize.width(), kCommandSize.height()));
        return button;
    };
    connect(command("cmdUpdate", "&Update All", kUpdateLeft), &QPushButton::clicked, this,
            &frmCirrovane::RefreshCities);
    connect(command("cmdOptions", "&Options", kOptionsLeft), &QPushButton::clicked, this,
            &frmCirrovane::onOptions);
    connect(command("cmdCancel", "&Cancel", kCancelLeft), &QPushButton::clicked, m_fetch.get(),
            &ReportFetch::Cancel);
    // Closing the window runs closeEvent, and so Quit.
    connect(command("cmdExit", "E&xit", kExitLeft), &QPushButton::clicked, this, &QWidget::close);
}

void frmCirrovane::buildPanel() {
    m_panel = new ForecastPanel(this);
    connect(m_panel, &ForecastPanel::backClicked, this, &frmCirrovane::closePanel);
    connect(m_panel, &ForecastPanel::boxClicked, this, [this] {
        closePanel();
        // m_cityIndex is the city whose forecast opened the panel. For example, after slot 2's
        // Forecast button (index 9), this selects index 8, its current conditions.
        selectViewButton(ViewButton{m_cityIndex, Kind::Current}.index());
    });
    // Alt+O is the panel's OK while the panel lies over Options.
    new CoveredAccessKey(findChild<QPushButton*>(QStringLiteral("cmdOptions")), m_panel);
}

// The File menu is never shown as a menu bar: it is the tray icon's popup menu.
void frmCirrovane::buildMenu() {
    mnuFile = new QMenu(QStringLiteral("File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    QAction* quit = mnuFile->addAction(QStringLiteral("Quit"));
    quit->setObjectName(QStringLiteral("mnuQuit"));
    connect(quit, &QAction::triggered, this, &frmCirrovane::Quit);
    QAction* about = mnuFile->addAction(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    connect(about, &QAction::triggered, this, &frmCirrovane::showAbout);
}

// Integer centring: a 1920-pixel screen at x 0 and a 600-pixel window give x = (1920 - 600) / 2 =
// 660.
void frmCirrovane::Load() {
    const QRect screen = this->screen()->geometry();
    move(screen.x() + (screen.width() - width()) / 2,
         screen.y() + (screen.height() - height()) / 2);
    show();
    // The cycle's waits nest inside the application's event loop, so Quit can end them all.
    QTimer::singleShot(0, this, &frmCirrovane::RefreshCitiesAtStart);
}

void frmCirrovane::RefreshCities() {
    refreshCities(false);
}

void frmCirrovane::RefreshCitiesAtStart() {
    refreshCities(true);
}

// Each cycle takes the next m_cycle number and returns after any wait if a newer cycle has begun,
// so only the newest one finishes. For example, Update All clicked while cycle 3 waits on row 2
// starts cycle 4, and cycle 3 stops when its wait ends.
void frmCirrovane::refreshCities(bool atStart) {
    if (m_quitting)
        return;
    const auto acting = m_updates.userAction();
    m_background->takeOver();
    const int cycle = ++m_cycle;
    // Any fetch still in progress is given up before the rows are emptied.
    m_fetch->Abandon();
    m_updates.restartTries();
    // The loop repeats only while no city is loaded: the picker is shown and the settings are read
    // again. It returns if the picker means the application ends or a newer cycle began while it
    // was open.
    for (;;) {
        m_cityIndex = 0;
        m_panel->hide();
        m_panel->hideBoxes();
        m_cities.load(m_services.settings);
        // Rows are hidden and shown in one step, so a chosen row is not repainted twice.
        for (int i = 0; i < kSlots; ++i) {
            CityRow* row = m_rows[size_t(i)];
            row->reset();
            if (i < m_cities.count())
                row->lblState->setText(m_cities[i].name);
            row->setCityName(row->lblState->text());
            row->setVisible(i < m_cities.count());
        }
        if (m_cities.count() != 0)
            break;
        if (!showPicker() || cycle != m_cycle)
            return;
    }

    // The start time goes to showRefreshFailure along with the rows that got no report.
    const QDateTime started = m_services.clock.now();
    m_missingAtStart.clear();
    for (int i = 0; i < m_cities.count(); ++i) {
        // If select runs onViewButton at once, that call takes the flag with std::exchange.
        // Clearing it afterwards keeps a later click from inheriting it.
        m_missingQuiet = atStart;
        m_rows[size_t(i)]->select(Kind::Current);
        m_missingQuiet = false;
        // Checked after each row, since Quit or a newer cycle may have run inside its fetch.
        if (m_quitting || cycle != m_cycle)
            return;
    }
    // Reset before handOverToTray and plan, since each row's click moved it.
    m_cityIndex = 0;
    handOverToTray();
    m_background->plan(true);
    // Rows the start-up fetches found no report for are told together; otherwise showOldReports
    // runs instead.
    if (!m_missingAtStart.isEmpty())
        m_background->showRefreshFailure(m_missingAtStart, false, started);
    else
        m_background->showOldReports();
}

bool frmCirrovane::showPicker() {
    frmOptions picker(m_services.settings, m_services.boxes, m_services.locationsPath, this);
    // exec runs a nested event loop, so Quit can happen while the picker is open.
    const int result = picker.exec();
    if (m_quitting)
        return false;
    // At the first start there is no list to fall back on: closing the picker means leave.
    if (result != QDialog::Accepted && ReadCityList(m_services.settings).isEmpty()) {
        Quit();
        return false;
    }
    // When a list exists, a cancelled picker still returns true, and the caller loads the same
    // list again.
    return true;
}

void frmCirrovane::onOptions() {
    const auto acting = m_updates.userAction();
    if (showPicker())
        RefreshCities();
}

// n = 4 x slot + kind. For example, 15 is slot 3 (15 / 4) and kind 3 (15 % 4), Statement.
void frmCirrovane::onViewButton(int n) {
    if (m_quitting)
        return;
    const auto acting = m_updates.userAction();
    m_background->userStarts();
    // Only the fetch the start-up cycle itself asked for; a click during its wait tells all.
    const bool missingQuiet = std::exchange(m_missingQuiet, false);
    const ViewButton button = ViewButton::at(n);
    const int slot = button.slot;
    CityRecord& city = m_cities[slot];
    m_optionIndex = n;
    m_cityIndex = slot;
    // Only a slot without a report is fetched. Once it has one, all four of its buttons use it.
    if (city.report.empty()) {
        const auto missing =
            missingQuiet ? ReportFetch::MissingReport::Quiet : ReportFetch::MissingReport::Told;
        city.cancelled = false;
        // A false RequestReport or AwaitReply leaves the view unshown. A quiet start-up fetch that
        // ended with no report adds the slot to m_missingAtStart, and cancelled records whether
        // the fetch ended by being cancelled.
        if (!m_fetch->RequestReport(slot, city.code, n, missing) || !m_fetch->AwaitReply()) {
            if (missingQuiet && m_fetch->endedWithoutReport())
                m_missingAtStart << slot;
            city.cancelled = m_fetch->endedCancelled();
            return;
        }
        // Quit may have run inside the wait.
        if (m_quitting)
            return;
        // Clicks handled inside the wait moved the shared indices; this click goes on with its own.
        m_optionIndex = n;
        m_cityIndex = slot;
    }
    switch (button.kind) {
    case Kind::Current:
        // Only the first read shows the row: ParseCurrentConditions works on m_cityIndex, which is
        // slot here. Later clicks just bring the window forward.
        if (!city.read)
            ParseCurrentConditions(city.report);
        raise();
        activateWindow();
        break;
    case Kind::Forecast:
        // The first city's row stays above the panel; any other city's forecast covers it.
        if (slot != 0)
            m_rows[0]->hide();
        ShowForecast(slot);
        m_panel->show();
        m_panel->raise();
        break;
    case Kind::FullText:
    case Kind::Statement: {
        const bool statement = button.kind == Kind::Statement;
        // The viewer is made on first use. When it is destroyed, the QPointer turns null, a new
        // one is made next time, and the scheduler is told the user is done.
        if (!m_viewer) {
            m_viewer = new frmText(this);
            connect(m_viewer, &frmText::closedSelecting, this, &frmCirrovane::selectViewButton);
            connect(m_viewer, &QObject::destroyed, &m_updates, &RefreshScheduler::userDone);
        }
        // Parses the report if needed. A report with no statement gives empty text.
        const cirrovane::ReportRecord& read = readReport(slot);
        const std::string text = statement ? read.Sections.Statement.value_or(std::string())
                                           : read.Conditions.ForecastText;
        // Closing the viewer selects the row's current-conditions button again.
        m_viewer->Init(QString::fromLatin1(text), statement ? kViewerRed : kViewerBlack,
                       ViewButton{slot, Kind::Current}.index());
        break;
    }
    }
}

// Indices outside 0 to kViewButtons - 1, such as -1, do nothing.
void frmCirrovane::selectViewButton(int index) {
    if (index >= 0 && index < kViewButtons) {
        const ViewButton button = ViewButton::at(index);
        m_rows[size_t(button.slot)]->select(button.kind);
    }
}

// Row 0 is shown again, since a forecast for any other slot hid it.
void frmCirrovane::closePanel() {
    m_panel->hide();
    m_rows[0]->show();
    m_updates.userDone();
}

// Works on m_cityIndex, not on a slot argument. The weekday is Qt's dayOfWeek, 1 for Monday to 7
// for Sunday.
void frmCirrovane::ParseCurrentConditions(const std::string& report) {
    CityRecord& city = m_cities[m_cityIndex];
    city.read = cirrovane::ReadReport(report, m_services.clock.now().date().dayOfWeek(),
                                      city.code.toStdString());
    ShowCurrentConditions(m_cityIndex, city.read->Conditions);
}

// The parsed record is cached in the city, so later views of the slot reuse it.
const cirrovane::ReportRecord& frmCirrovane::readReport(int slot) {
    CityRecord& city = m_cities[slot];
    if (!city.read)
        city.read = cirrovane::ReadReport(city.report, m_services.clock.now().date().dayOfWeek(),
                                          city.code.toStdString());
    return *city.read;
}

// Beeps every time a report with a statement is shown; showNewerReport beeps only for a statement
// that is new.
void frmCirrovane::ShowCurrentConditions(int slot, const cirrovane::CurrentConditions& record) {
    writeRow(slot, record);
    if (record.HasStatement)
        m_services.beep.beep();
    m_background->noteAlerts(slot);
}

void frmCirrovane::writeRow(int slot, const cirrovane::CurrentConditions& record) {
    m_rows[size_t(slot)]->showConditions(record);
}

void frmCirrovane::ShowForecast(int slot) {
    m_panel->fill(readReport(slot).Sections);
}

// The first city's conditions and temperature become the tray icon's tooltip.
void frmCirrovane::handOverToTray() {
    // The tray window is made on the first hand-over; later calls only refresh its icon and tip.
    // Only row 0's oldest reading is used.
    if (!m_tray)
        m_tray = new frmTrayIcon(m_services.tray);
    m_tray->setWindowIcon(windowIcon());
    const QDateTime now = m_services.clock.now();
    m_tray->setWindowTitle(TrayTip(m_rows[0]->lblCurrent->text(), m_rows[0]->lblTemp->text(),
                                   m_cities.oldestReading({0}, now, m_services.clock.sinceBoot()),
                                   now, m_updates.staleAfter()));
    m_tray->SetCallback(this);
    m_tray->Update(true);
}

void frmCirrovane::TrayIconCallback(int msg) {
    if (msg == kRightButtonDown && !m_quitting)
        mnuFile->popup(QCursor::pos());
}

void frmCirrovane::showAbout() {
    const auto acting = m_updates.userAction();
    frmAbout box;
    box.AboutForm(windowIcon(), QStringLiteral("Questions or comments, please Email: \r\n") +
                                    QLatin1String(AppInfo::ContactLine));
}

// Runs once: m_quitting makes repeats return, and the waits in refreshCities, showPicker and
// onViewButton check it when they end. The background and the scheduler stop first, then the
// fetch, tray, viewer and menu go, and the window hides before the application is told to end.
void frmCirrovane::Quit() {
    if (m_quitting)
        return;
    m_quitting = true;
    m_background->end();
    m_updates.stop();
    m_fetch->Shutdown();
    delete m_tray; // closing the tray window removes the icon
    m_tray = nullptr;
    if (m_viewer)
        m_viewer->close();
    mnuFile->close();
    hide();
    // endApplication may be empty, so it is checked before the call.
    if (m_services.endApplication)
        m_services.endApplication();
}

void frmCirrovane::closeEvent(QCloseEvent* event) {
    Quit();
    event->accept();
}

// While the background holds the status line, the fetch's status text is dropped.
void frmCirrovane::setStatus(const QString& text) {
    if (!m_background->holdsStatus())
        m_foot->setStatus(text);
}

void frmCirrovane::setStamp(const QDateTime& when) {
    if (!m_background->holdStamp(when))
        m_foot->setStamp(when);
}

void frmCirrovane::clearViewButton(int optionIndex) {
    if (optionIndex >= 0 && optionIndex < kViewButtons) {
        const ViewButton button = ViewButton::at(optionIndex);
        m_rows[size_t(button.slot)]->clear(button.kind);
    }
}

// A report the background calls the same is not stored again, so the stored times stay as they
// were.
void frmCirrovane::storeReport(int slot, const std::string& report) {
    if (!m_background->sameReport(slot, report))
        m_cities.store(slot, report, m_services.clock.now(), m_services.clock.sinceBoot());
}

// A newer report that came by itself: only a statement the row did not show before sounds
// the alert.
void frmCirrovane::showNewerReport(int slot, const cirrovane::CurrentConditions& record) {
    CityRow* row = m_rows[size_t(slot)];
    // Read before clearStatement erases it. A row that showed a statement before and gets one
    // again stays silent.
    const bool hadStatement = row->statementMarked();
    row->clearStatement();
    writeRow(slot, record);
    if (record.HasStatement && !hadStatement)
        m_services.beep.beep();
}

void frmCirrovane::announceThrough(Announcer* announcer) {
    m_background->announceThrough(announcer);
}

void frmCirrovane::openStatement(const QString& code) {
    if (m_quitting)
        return;
    showNormal();
    raise();
    activateWindow();
    // The first slot whose code matches and whose statement is marked is opened; if none matches,
    // the window only comes forward.
    for (int slot = 0; slot < m_cities.count(); ++slot) {
        if (m_cities[slot].code != code || !m_rows[size_t(slot)]->statementMarked())
            continue;
        // Selected already or not, the statement view runs and fills the viewer.
        m_rows[size_t(slot)]->clear(Kind::Statement);
        selectViewButton(ViewButton{slot, Kind::Statement}.index());
        return;
    }
}
