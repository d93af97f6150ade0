#include "CityRow.h"

#include "DesignFont.h"
#include "RowLabel.h"
#include "Twips.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>

namespace {
QString indexed(const char* name, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

// Fills a view button and its round selector with `colour`; an invalid colour gives them back
// the parent's colours.
void fill(QRadioButton* button, const QColor& colour) {
    QPalette pal; // no colour of its own: all of them from the parent
    if (colour.isValid()) {
        pal = button->palette();
        pal.setColor(QPalette::Window, colour);
        pal.setColor(QPalette::Base, colour);
    }
    button->setPalette(pal);
}

const char* const kKindNames[] = {"Cur", "Ext", "Txt", "Spl"};
const char* const kViewNames[] = {"Current conditions view", "Forecast view", "Full text view",
                                  "Weather statement view"};
} // namespace

CityRow::CityRow(int index, QWidget* parent) : QFrame(parent), m_index(index) {
    setObjectName(indexed("Frame2", index));
    setGeometry(twipsRect(0, 600 + 720 * index, 9135, 855));

    lblState = makeLabel("lblState", twipsRect(120, 240, 1455, 495), true);
    lblDateTime = makeLabel("lblDateTime", twipsRect(1560, 240, 990, 510), false);
    lblTemp = makeLabel("lblTemp", twipsRect(2520, 240, 615, 510), true);
    lblHumidity = makeLabel("lblHumidity", twipsRect(3120, 240, 855, 510), true);
    lblWind = makeLabel("lblWind", twipsRect(3960, 240, 1140, 510), false);
    lblPressure = makeLabel("lblPressure", twipsRect(5040, 240, 885, 510), true);
    lblCurrent = makeLabel("lblCurrent", twipsRect(5880, 240, 2295, 510), true);
    // Only free text may need a second line; the other captions break at their own line ends.
    lblState->setWordWrap(true);
    lblCurrent->setWordWrap(true);

    auto* grid = new QFrame(this);
    grid->setObjectName(indexed("Frame4", index));
    grid->setGeometry(twipsRect(8280, 120, 735, 615));
    m_group = new QButtonGroup(this);
    const QPoint places[] = {{120, 120}, {360, 120}, {120, 360}, {360, 360}};
    for (int kind = 0; kind < 4; ++kind) {
        auto* button = new QRadioButton(grid);
        button->setObjectName(indexed("optForecastType", 4 * index + kind));
        button->setGeometry(twipsRect(places[kind].x(), places[kind].y(), 200, 200));
        button->setToolTip(QLatin1String(kKindNames[kind]));
        button->setAutoFillBackground(true);
        button->setAccessibleDescription(QLatin1String(kKindNames[kind]));
        m_group->addButton(button, kind);
        m_buttons[size_t(kind)] = button;
        connect(button, &QRadioButton::toggled, this, [this, kind](bool on) {
            if (on)
                emit viewSelected(4 * m_index + kind);
        });
    }
    reset();
    setCityName(lblState->text());
}

RowLabel* CityRow::makeLabel(const char* name, QRect geometry, bool bigFont) {
    auto* label = new RowLabel(this);
    label->setObjectName(indexed(name, m_index));
    label->setGeometry(geometry);
    if (bigFont)
        label->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 12));
    label->setText(QStringLiteral("N/A"));
    return label;
}

void CityRow::reset() {
    for (QLabel* label :
         {lblState, lblDateTime, lblTemp, lblHumidity, lblWind, lblPressure, lblCurrent})
        label->setText(QStringLiteral("N/A"));
    if (m_marked) {
        fill(m_buttons[3], QColor()); // the button face colour again
        m_marked = false;
    }
    m_buttons[3]->setEnabled(false);
    m_group->setExclusive(false);
    for (QRadioButton* button : m_buttons) {
        const QSignalBlocker quiet(button);
        button->setChecked(false);
    }
    m_group->setExclusive(true);
}

void CityRow::select(int kind) {
    m_buttons[size_t(kind)]->setChecked(true);
}

void CityRow::clear(int kind) {
    QRadioButton* button = m_buttons[size_t(kind)];
    if (!button->isChecked())
        return;
    m_group->setExclusive(false);
    {
        const QSignalBlocker quiet(button);
        button->setChecked(false);
    }
    m_group->setExclusive(true);
}

void CityRow::markStatement() {
    QRadioButton* button = m_buttons[3];
    // At 13 pixels the round selector covers nearly the whole button, so it is filled too:
    // a red background alone would show only as a rim.
    fill(button, QColor(255, 0, 0));
    button->setEnabled(true);
    m_marked = true;
}

void CityRow::setCityName(const QString& city) {
    // Each change of a name is sent to the screen reader, so only real changes are made.
    const auto name = [](QWidget* w, const QString& text) {
        if (w->accessibleName() != text)
            w->setAccessibleName(text);
    };
    const QString forCity = QStringLiteral(", ") + city.simplified();
    const std::pair<RowLabel*, const char*> labels[] = {
        {lblState, "City"},
        {lblDateTime, "Date and time"},
        {lblTemp, "Temperature"},
        {lblHumidity, "Humidity"},
        {lblWind, "Wind in mph"},
        {lblPressure, "Pressure"},
        {lblCurrent, "Current conditions"},
    };
    for (const auto& [label, what] : labels) {
        name(label, QLatin1String(what) + forCity);
        label->announceCaption();
    }
    for (size_t kind = 0; kind < m_buttons.size(); ++kind)
        name(m_buttons[kind], QLatin1String(kViewNames[kind]) + forCity);
}
