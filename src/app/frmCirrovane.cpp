#include "frmCirrovane.h"

#include "AppIcon.h"
#include "AppInfo.h"
#include "Beep.h"
#include "CaptionLabel.h"
#include "CityEntry.h"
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
#include "Timer.h"
#include "Twips.h"
#include "frmAbout.h"
#include "frmOptions.h"
#include "frmText.h"
#include "frmTrayIcon.h"

#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {
using Kind = ViewButton::Kind;

// The window's font, and the window and its frame in twips.
constexpr int kWindowPoints = 8;
constexpr QSize kWindowSize(9165, 5670);
constexpr QRect kFrame1(0, -120, 9135, 5775);
constexpr int kHeadingHeight = 240;
// The stamp, its caption and the status line at the foot of the window.
constexpr QRect kStampCaption(120, 5160, 975, 255);
constexpr QRect kStamp(1080, 5160, 405, 195);
constexpr QRect kStatus(120, 5400, 4350, 285);
const QColor kFootGrey(64, 64, 64);
const QColor kStatusCyan(0, 255, 255);
// The four command buttons stand in a line, all of one size.
constexpr int kCommandTop = 5280;
constexpr QSize kCommandSize(960, 405);
constexpr int kUpdateLeft = 4680;
constexpr int kOptionsLeft = 5760;
constexpr int kCancelLeft = 6840;
constexpr int kExitLeft = 7920;
// The temperature's colours: blue at 32 and below, red at 80 and above.
const QColor kTempBlack(0, 0, 0);
const QColor kTempBlue(0, 0, 255);
const QColor kTempRed(255, 0, 0);
// The tray's mouse message for a right-button press, which opens the menu.
constexpr int kRightButtonDown = 516;
// Text colours for the viewer, as 0x00BBGGRR.
constexpr quint32 kViewerBlack = 0x000000;
constexpr quint32 kViewerRed = 0x0000FF;

// Labels show a report's CR LF pairs as line breaks.
QString caption(const std::string& text) {
    return QString::fromLatin1(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

frmCirrovane::frmCirrovane(AppServices services)
    : QWidget(nullptr), m_services(std::move(services)) {
    setObjectName(QStringLiteral("frmCirrovane"));
    m_fetch = std::make_unique<ReportFetch>(static_cast<FetchView&>(*this), m_services.boxes,
                                            m_services.clock, m_services.server, this);
    buildLayout();
}

frmCirrovane::~frmCirrovane() {
    m_services.refreshTimer.stop();
    m_fetch->Shutdown();
    delete m_tray;
}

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
    buildHeadings(frame1);
    buildRows(frame1);
    buildFoot(frame1);
    buildCommands(frame1);
    buildPanel();
    buildMenu();
}

// The column headings above the rows; the view buttons' two stand stacked over their grid.
void frmCirrovane::buildHeadings(QFrame* frame1) {
    struct Heading {
        int index, left, top, width;
        const char* text;
        bool centred;
    };
    const Heading headings[] = {
        {0, 720, 240, 375, "City", false},
        {1, 1680, 240, 855, "Date/Time", false},
        {3, 2520, 240, 495, "Temp", true},
        {4, 3120, 240, 855, "Humidity", true},
        {5, 3960, 240, 975, "Wind (mph)", true},
        {6, 5040, 240, 750, "Pressure", true},
        {7, 6120, 240, 1770, "Current Conditions", true},
        {2, 8280, 120, 975, "Cur | Ext", false},
        {8, 8280, 360, 975, "Txt | Spl", false},
    };
    for (const Heading& h : headings) {
        auto* label = new QLabel(QLatin1String(h.text), frame1);
        label->setObjectName(QStringLiteral("Label2(%1)").arg(h.index));
        label->setGeometry(twipsRect(h.left, h.top, h.width, kHeadingHeight));
        // Captions are drawn from the top of their labels, as the layout was designed.
        label->setAlignment((h.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    }
}

void frmCirrovane::buildRows(QFrame* frame1) {
    for (int i = 0; i < kSlots; ++i) {
        auto* row = new CityRow(i, frame1);
        row->setVisible(i == 0);
        connect(row, &CityRow::viewSelected, this, &frmCirrovane::onViewButton);
        m_rows[size_t(i)] = row;
    }
}

// "Retrieved on:", its stamp and the status line.
void frmCirrovane::buildFoot(QFrame* frame1) {
    auto* label5 = new QLabel(QStringLiteral("Retrieved on:"), frame1);
    label5->setObjectName(QStringLiteral("Label5"));
    label5->setGeometry(twipsRect(kStampCaption));
    m_stamp = new QLabel(frame1);
    m_stamp->setObjectName(QStringLiteral("lblStamp"));
    m_stamp->setGeometry(twipsRect(kStamp));
    for (QLabel* label : {label5, m_stamp}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, kFootGrey);
        label->setPalette(pal);
    }

    m_status = new CaptionLabel(frame1);
    m_status->setText(QStringLiteral("Click a Button to get a forecast."));
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setGeometry(twipsRect(kStatus));
    m_status->setFrameShape(QFrame::Box);
    m_status->setAutoFillBackground(true);
    QPalette statusPalette = m_status->palette();
    statusPalette.setColor(QPalette::Window, kStatusCyan);
    statusPalette.setColor(QPalette::WindowText, Qt::black);
    m_status->setPalette(statusPalette);
    // Screen readers hear "Status" and the line's text as its description; setStatus
    // announces each change.
    m_status->setAccessibleName(QStringLiteral("Status"));
}

void frmCirrovane::buildCommands(QFrame* frame1) {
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
    connect(command("cmdExit", "E&xit", kExitLeft), &QPushButton::clicked, this, &QWidget::close);
}

void frmCirrovane::buildPanel() {
    m_panel = new ForecastPanel(this);
    connect(m_panel, &ForecastPanel::backClicked, this, &frmCirrovane::closePanel);
    connect(m_panel, &ForecastPanel::boxClicked, this, [this] {
        closePanel();
        selectViewButton(ViewButton{CityIndex, Kind::Current}.index());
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

void frmCirrovane::refreshCities(bool atStart) {
    if (m_quitting)
        return;
    const auto acting = userAction();
    const int cycle = ++m_cycle;
    m_fetch->Abandon();
    m_refreshPlan.restartTries();
    for (;;) {
        ViewKind = Kind::Current;
        NumCities = 0;
        CityIndex = 0;
        m_panel->hide();
        m_panel->hideBoxes();
        for (int i = 0; i < kSlots; ++i) {
            RawReport[size_t(i)].clear();
            m_readAt[size_t(i)] = QDateTime();
            ForecastText[size_t(i)].clear();
            StatementText[size_t(i)].clear();
            m_rows[size_t(i)]->reset();
        }
        const int count = cirrovane::CityCount(
            m_services.settings.ReadSetting(QStringLiteral("NumSelectedCities")).toStdString());
        if (count != 0) {
            NumCities = count;
            for (int i = 0; i < NumCities; ++i) {
                const std::string entry =
                    m_services.settings.ReadSetting(QStringLiteral("City%1").arg(i)).toStdString();
                m_rows[size_t(i)]->lblState->setText(
                    QString::fromStdString(cirrovane::CityEntryName(entry)));
                CityCode[size_t(i)] = QString::fromStdString(cirrovane::CityEntryCode(entry));
            }
        }
        // Rows are hidden and shown in one step, so a chosen row is not repainted twice.
        for (int i = 0; i < kSlots; ++i) {
            m_rows[size_t(i)]->setCityName(m_rows[size_t(i)]->lblState->text());
            m_rows[size_t(i)]->setVisible(i < NumCities);
        }
        if (NumCities != 0)
            break;
        if (!showPicker() || cycle != m_cycle)
            return;
    }

    const QDateTime started = m_services.clock.now();
    m_missingAtStart.clear();
    for (int i = 0; i < NumCities; ++i) {
        m_missingQuiet = atStart;
        m_rows[size_t(i)]->select(Kind::Current);
        m_missingQuiet = false;
        if (m_quitting || cycle != m_cycle)
            return;
    }
    CityIndex = 0;
    handOverToTray();
    planRefresh(true);
    if (!m_missingAtStart.isEmpty())
        setStatus(refreshFailureText(m_missingAtStart, false, started));
}

bool frmCirrovane::showPicker() {
    frmOptions picker(m_services.settings, m_services.boxes, m_services.locationsPath, this);
    const int result = picker.exec();
    if (m_quitting)
        return false;
    // At the first start there is no list to fall back on: closing the picker means leave.
    if (result != QDialog::Accepted &&
        cirrovane::CityCount(
            m_services.settings.ReadSetting(QStringLiteral("NumSelectedCities")).toStdString()) ==
            0) {
        Quit();
        return false;
    }
    return true;
}

void frmCirrovane::onOptions() {
    const auto acting = userAction();
    if (showPicker())
        RefreshCities();
}

void frmCirrovane::onViewButton(int n) {
    if (m_quitting)
        return;
    const auto acting = userAction();
    // Only the fetch the start-up cycle itself asked for; a click during its wait tells all.
    const bool missingQuiet = std::exchange(m_missingQuiet, false);
    const ViewButton button = ViewButton::at(n);
    const int slot = button.slot;
    OptionIndex = n;
    CityIndex = slot;
    if (RawReport[size_t(slot)].empty()) {
        const auto missing =
            missingQuiet ? ReportFetch::MissingReport::Quiet : ReportFetch::MissingReport::Told;
        if (!m_fetch->RequestReport(slot, CityCode[size_t(slot)], n, missing) ||
            !m_fetch->AwaitReply()) {
            if (missingQuiet && m_fetch->endedWithoutReport())
                m_missingAtStart << slot;
            return;
        }
        if (m_quitting)
            return;
        // Clicks handled inside the wait moved the shared indices; this click goes on with its own.
        OptionIndex = n;
        CityIndex = slot;
    }
    ViewKind = button.kind;
    switch (ViewKind) {
    case Kind::Current:
        if (ForecastText[size_t(slot)].empty())
            ParseCurrentConditions(RawReport[size_t(slot)]);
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
        const bool statement = ViewKind == Kind::Statement;
        if (statement && StatementText[size_t(slot)].empty())
            ShowForecast(slot);
        if (!m_viewer) {
            m_viewer = new frmText(this);
            connect(m_viewer, &frmText::closedSelecting, this, &frmCirrovane::selectViewButton);
            connect(m_viewer, &QObject::destroyed, this, &frmCirrovane::resumeRefresh,
                    Qt::QueuedConnection);
        }
        const std::string& text =
            statement ? StatementText[size_t(slot)] : ForecastText[size_t(slot)];
        // Closing the viewer selects the row's current-conditions button again.
        m_viewer->Init(QString::fromLatin1(text), statement ? kViewerRed : kViewerBlack,
                       ViewButton{slot, Kind::Current}.index());
        break;
    }
    }
}

void frmCirrovane::selectViewButton(int index) {
    if (index >= 0 && index < kViewButtons) {
        const ViewButton button = ViewButton::at(index);
        m_rows[size_t(button.slot)]->select(button.kind);
    }
}

void frmCirrovane::closePanel() {
    m_panel->hide();
    m_rows[0]->show();
    QMetaObject::invokeMethod(this, &frmCirrovane::resumeRefresh, Qt::QueuedConnection);
}

void frmCirrovane::ParseCurrentConditions(const std::string& report) {
    ShowCurrentConditions(CityIndex, cirrovane::ReadCurrentConditions(report));
}

void frmCirrovane::ShowCurrentConditions(int slot, const cirrovane::CurrentConditions& record) {
    writeRow(slot, record);
    if (record.HasStatement)
        m_services.beep.beep();
}

void frmCirrovane::writeRow(int slot, const cirrovane::CurrentConditions& record) {
    CityRow* row = m_rows[size_t(slot)];
    if (record.DateTime)
        row->lblDateTime->setText(caption(*record.DateTime));
    if (record.CityName)
        row->lblState->setText(caption(*record.CityName));
    QPalette pal = row->lblTemp->palette();
    switch (record.Color) {
    case cirrovane::TempColor::Blue:
        pal.setColor(QPalette::WindowText, kTempBlue);
        break;
    case cirrovane::TempColor::Red:
        pal.setColor(QPalette::WindowText, kTempRed);
        break;
    case cirrovane::TempColor::Black:
        pal.setColor(QPalette::WindowText, kTempBlack);
        break;
    }
    if (pal != row->lblTemp->palette())
        row->lblTemp->setPalette(pal);
    row->lblTemp->setText(QString::number(record.Temperature));
    row->lblHumidity->setText(caption(record.Humidity));
    row->lblWind->setText(caption(record.Wind));
    row->lblPressure->setText(caption(record.Pressure));
    row->lblCurrent->setText(caption(record.Conditions));
    row->setCityName(row->lblState->text());
    if (record.HasStatement)
        row->markStatement();
    ForecastText[size_t(slot)] = record.ForecastText;
}

void frmCirrovane::ShowForecast(int slot) {
    const cirrovane::ForecastSections sections = cirrovane::ReadForecastSections(
        ForecastText[size_t(slot)], m_services.clock.now().date().dayOfWeek(),
        CityCode[size_t(slot)].toStdString());
    if (sections.Statement)
        StatementText[size_t(slot)] = *sections.Statement;
    m_panel->fill(sections);
}

// The first city's conditions and temperature become the tray icon's tooltip.
void frmCirrovane::handOverToTray() {
    if (!m_tray)
        m_tray = new frmTrayIcon(m_services.tray);
    m_tray->setWindowIcon(windowIcon());
    m_tray->setWindowTitle(m_rows[0]->lblCurrent->text() + QStringLiteral(", ") +
                           m_rows[0]->lblTemp->text());
    m_tray->SetCallback(this);
    m_tray->Update(true);
}

void frmCirrovane::TrayIconCallback(int msg) {
    if (msg == kRightButtonDown && !m_quitting)
        mnuFile->popup(QCursor::pos());
}

void frmCirrovane::showAbout() {
    const auto acting = userAction();
    frmAbout box;
    box.AboutForm(windowIcon(), QStringLiteral("Questions or comments, please Email: \r\n") +
                                    QLatin1String(AppInfo::ContactLine));
}

void frmCirrovane::Quit() {
    if (m_quitting)
        return;
    m_quitting = true;
    m_services.refreshTimer.stop();
    m_fetch->Shutdown();
    delete m_tray; // closing the tray window removes the icon
    m_tray = nullptr;
    if (m_viewer)
        m_viewer->close();
    mnuFile->close();
    hide();
    if (m_services.endApplication)
        m_services.endApplication();
}

void frmCirrovane::closeEvent(QCloseEvent* event) {
    Quit();
    event->accept();
}

void frmCirrovane::setStatus(const QString& text) {
    if (text == m_status->text())
        return; // nothing changed, nothing to repaint
    m_status->setText(text);
    m_status->repaint();
    m_status->announceCaption();
}

void frmCirrovane::setStamp(const QDateTime& when) {
    const QString text = QLocale().toString(when, QLocale::ShortFormat);
    if (text == m_stamp->text())
        return; // the same minute: nothing to lay out again
    m_stamp->setText(text);
    m_stamp->adjustSize();
}

void frmCirrovane::clearViewButton(int optionIndex) {
    if (optionIndex >= 0 && optionIndex < kViewButtons) {
        const ViewButton button = ViewButton::at(optionIndex);
        m_rows[size_t(button.slot)]->clear(button.kind);
    }
}

void frmCirrovane::storeReport(int slot, const std::string& report) {
    RawReport[size_t(slot)] = report;
    m_readAt[size_t(slot)] = m_services.clock.now();
}

// ---- Updates by themselves. They never come between the user and what the user is doing:
// one that comes due while the user's own fetch, cycle, dialog, message box, forecast panel
// or text viewer is under way waits, and runs when that is over. They fetch quietly and
// replace a row only with a newer report, so a failed fetch leaves the row as it was and the
// status line says since when.

QScopeGuard<std::function<void()>> frmCirrovane::userAction() {
    ++m_userActions;
    return QScopeGuard<std::function<void()>>([this] {
        if (--m_userActions == 0)
            QMetaObject::invokeMethod(this, &frmCirrovane::resumeRefresh, Qt::QueuedConnection);
    });
}

bool frmCirrovane::userBusy() const {
    return m_userActions > 0 || !m_panel->isHidden() || (m_viewer && !m_viewer->isHidden());
}

void frmCirrovane::planRefresh(bool everyRow) {
    const bool missing = std::any_of(RawReport.begin(), RawReport.begin() + NumCities,
                                     [](const std::string& report) { return report.empty(); });
    m_refreshPlan.plan(m_services.clock.now(),
                       RefreshPlan::intervalFrom(
                           m_services.settings.ReadSetting(QStringLiteral("RefreshMinutes"))),
                       everyRow, missing);
    if (!m_refreshPlan.planned() || NumCities == 0 || m_quitting) {
        m_services.refreshTimer.stop();
        return;
    }
    armRefresh();
}

void frmCirrovane::armRefresh() {
    m_services.refreshTimer.start(m_refreshPlan.wait(m_services.clock.now()), [this] {
        m_refreshWaiting = true;
        resumeRefresh();
    });
}

void frmCirrovane::resumeRefresh() {
    if (!m_refreshWaiting || m_refreshing || m_quitting || userBusy() || !m_refreshPlan.planned())
        return;
    m_refreshWaiting = false;
    switch (m_refreshPlan.due(m_services.clock.now())) {
    case RefreshPlan::Due::EveryRow:
        refreshByItself(true);
        break;
    case RefreshPlan::Due::MissingRows:
        refreshByItself(false);
        break;
    case RefreshPlan::Due::Nothing:
        armRefresh(); // woken early
        break;
    }
}

void frmCirrovane::refreshByItself(bool everyRow) {
    const int cycle = m_cycle; // the user's Update All moves it on, and takes over
    m_refreshing = true;
    const auto done = qScopeGuard([this] {
        m_refreshing = false;
        QMetaObject::invokeMethod(this, &frmCirrovane::resumeRefresh, Qt::QueuedConnection);
    });
    const QDateTime started = m_services.clock.now();
    QList<int> rows;
    for (int i = 0; i < NumCities; ++i)
        if (everyRow || RawReport[size_t(i)].empty())
            rows << i;
    QList<int> failed;
    bool notReached = false;
    for (qsizetype k = 0; k < rows.size() && !notReached; ++k) {
        if (userBusy()) {
            // The user started something during the last fetch: start over once it is done.
            m_refreshWaiting = true;
            return;
        }
        const int slot = rows[k];
        const ReportFetch::Outcome outcome = m_fetch->FetchQuietly(slot, CityCode[size_t(slot)]);
        if (m_quitting || cycle != m_cycle)
            return;
        switch (outcome) {
        case ReportFetch::Outcome::Stored:
            showNewerReport(slot);
            break;
        case ReportFetch::Outcome::Replaced: // the user's own fetch took over
            m_refreshWaiting = true;
            return;
        case ReportFetch::Outcome::Cancelled: // by the user: the rest waits for its time
            handOverToTray();
            planRefresh(everyRow);
            return;
        case ReportFetch::Outcome::NotReached:
            // The server is down: the other rows would only wait as long for nothing.
            notReached = true;
            failed << rows.mid(k);
            break;
        case ReportFetch::Outcome::NoReport:
        case ReportFetch::Outcome::Failed:
            failed << slot;
            break;
        }
    }
    handOverToTray();
    planRefresh(everyRow);
    if (!failed.isEmpty())
        setStatus(refreshFailureText(failed, notReached, started));
}

// A newer report replaces the row's reading and everything read from the old one. Only a
// statement the row did not show before sounds the alert.
void frmCirrovane::showNewerReport(int slot) {
    CityRow* row = m_rows[size_t(slot)];
    const bool hadStatement = row->statementMarked();
    ForecastText[size_t(slot)].clear();
    StatementText[size_t(slot)].clear();
    row->clearStatement();
    const cirrovane::CurrentConditions record =
        cirrovane::ReadCurrentConditions(RawReport[size_t(slot)]);
    writeRow(slot, record);
    if (record.HasStatement && !hadStatement)
        m_services.beep.beep();
}

// "Server not reached at 10:42; readings from 10:32": what failed, when, and how old the
// readings are that the failed rows still show (or when the next try comes, for rows that
// have none). Short enough for the status line in every locale's time format.
QString frmCirrovane::refreshFailureText(const QList<int>& failed, bool notReached,
                                         const QDateTime& at) const {
    const QDateTime now = m_services.clock.now();
    const auto when = [&now](const QDateTime& t) {
        // The locale's short time to the minute: the C locale's own has seconds.
        QString format = QLocale().timeFormat(QLocale::ShortFormat);
        format.remove(QRegularExpression(QStringLiteral("[:.]s+")));
        const QString time = QLocale().toString(t.time(), format);
        if (t.date() == now.date())
            return time;
        return QLocale().toString(t.date(), QLocale::ShortFormat) + QLatin1Char(' ') + time;
    };
    QString text;
    if (notReached)
        text = QStringLiteral("Server not reached at %1").arg(when(at));
    else if (failed.size() == 1)
        text =
            QStringLiteral("No new report for %1 at %2").arg(CityCode[size_t(failed[0])], when(at));
    else
        text = QStringLiteral("%1 cities not updated at %2").arg(failed.size()).arg(when(at));
    QDateTime oldest;
    for (const int slot : failed) {
        const QDateTime& readAt = m_readAt[size_t(slot)];
        if (readAt.isValid() && (!oldest.isValid() || readAt < oldest))
            oldest = readAt;
    }
    if (oldest.isValid())
        return text + QStringLiteral("; readings from ") + when(oldest);
    return text + QStringLiteral("; next try at ") + when(m_refreshPlan.next());
}
