#include "frmAbout.h"

#include "AppInfo.h"
#include "DesignFont.h"
#include "DesignPalette.h"
#include "Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {
// The designed layout, in twips.
constexpr int kWidth = 4785;
constexpr int kHeight = 2535;
constexpr int kLineY = 1080;
constexpr int kLineX1 = 840;
constexpr int kLineX2 = 4550;
constexpr int kNoteHeight = 195; // one line of the box's 8-point font
constexpr int kNoteWidth = 3705;
constexpr int kButtonTop = 2040;

[[nodiscard]] QLabel* makeLabel(QWidget* parent, const char* name, const QRect& rect) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A separator line one pixel high, drawn as a filled strip in the line's colour.
[[nodiscard]] QFrame* makeLine(QWidget* parent, const char* name, const QColor& color) {
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setGeometry(twips(kLineX1), twips(kLineY), twips(kLineX2) - twips(kLineX1), 1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    line->setAutoFillBackground(true);
    return line;
}
} // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    // The layout was drawn for an 8-point sans-serif, whose line is the note label's 195 twips.
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8));
    UseDesignPalette(*this);
    setFixedSize(twips(kWidth), twips(kHeight));

    Image1 = makeLabel(this, "Image1", twipsRect(120, 120, 615, 735));
    Label1 = makeLabel(this, "Label1", twipsRect(840, 120, 3735, 255));
    Label2 = makeLabel(this, "Label2", twipsRect(840, 360, 3735, 255));
    Label3 = makeLabel(this, "Label3", twipsRect(840, 600, 3735, 255));
    // Both lines lie on the same spot; the white one, made later, is drawn on top.
    Line1[0] = makeLine(this, "Line1_0", palette().color(QPalette::WindowText));
    Line1[1] = makeLine(this, "Line1_1", Qt::white);
    Label7 = makeLabel(this, "Label7", twipsRect(840, 1440, kNoteWidth, kNoteHeight));
    Label7->setWordWrap(true);

    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(3240, kButtonTop, 1335, 375));
    // Esc closes the box through QDialog's own cancel handling, the same as the button.
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
}

void frmAbout::AboutForm(const QIcon& icon, const QVariant& note) {
    Prepare(icon, note);
    exec();
}

void frmAbout::Prepare(const QIcon& icon, const QVariant& note) {
    moveBelowNote(layOutNote(note));
    centreOnScreen();
    setWindowTitle(QStringLiteral("About ") + QLatin1String(AppInfo::ProductName));
    if (!icon.isNull()) {
        setWindowIcon(icon);
        Image1->setPixmap(icon.pixmap(32, 32));
    }
    Label1->setText(QStringLiteral("%1    Version %2.%3.%4")
                        .arg(QLatin1String(AppInfo::ProductName))
                        .arg(AppInfo::Major)
                        .arg(AppInfo::Minor)
                        .arg(AppInfo::Revision));
    Label2->setText(QLatin1String(AppInfo::LegalCopyright));
    Label3->setText(QLatin1String(AppInfo::CompanyName) + QStringLiteral(", Author of ") +
                    QLatin1String(AppInfo::LegalTrademarks));
}

int frmAbout::layOutNote(const QVariant& note) {
    const bool isText = note.typeId() == QMetaType::QString;
    const QString text = isText ? note.toString() : QString();
    if (text.isEmpty()) {
        Label7->hide();
        return -kNoteHeight;
    }
    // The label keeps its width and grows to its wrapped text; the change is measured in
    // whole twips from the designed height.
    Label7->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const int heightPx = Label7->heightForWidth(Label7->width());
    Label7->resize(Label7->width(), heightPx);
    Label7->show();
    return heightPx * kTwipsPerPixel - kNoteHeight;
}

void frmAbout::moveBelowNote(int change) {
    Command1->move(Command1->x(), twips(kButtonTop + change));
    for (QFrame* line : Line1)
        line->move(line->x(), twips(kLineY + change));
    setFixedSize(twips(kWidth), twips(kHeight + change));
}

void frmAbout::centreOnScreen() {
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}
