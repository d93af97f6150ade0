#include "ForecastPanel.h"

#include "ForecastSections.h"
#include "Twips.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>

namespace {
// Twips within the window: the panel, its title line, and the headed boxes one under the
// other, each heading to the left of its box.
constexpr QRect kPanel(0, 1200, 9135, 4455);
constexpr QRect kTitleCaption(1440, 120, 630, 255);
constexpr QRect kTitle(2160, 120, 615, 195);
constexpr int kFirstBoxTop = 480;
constexpr int kBoxPitch = 600;
constexpr QRect kHeading(120, 0, 1215, 375);
constexpr QRect kBox(1440, 0, 7575, 615);
constexpr QRect kOk(4440, 3600, 975, 495);
const QColor kDarkBlue(0, 0, 128);
const QColor kBoxGrey(192, 192, 192);
} // namespace

ForecastPanel::ForecastPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Frame3"));
    setGeometry(twipsRect(kPanel));
    setAutoFillBackground(true);

    Label3 = new QLabel(QStringLiteral("Forecast "), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(twipsRect(kTitleCaption));
    // The stand-in for the designed face is a pixel wider: never cut the caption.
    Label3->resize(std::max(Label3->width(), Label3->sizeHint().width()), Label3->height());

    lblforcast = new QLabel(this);
    lblforcast->setObjectName(QStringLiteral("lblforcast"));
    // The title and the headings come from the report: shown as written, never as markup.
    lblforcast->setTextFormat(Qt::PlainText);
    lblforcast->setGeometry(twipsRect(kTitle));
    // Both start at the same top so the line reads as one sentence.
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblforcast->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (int k = 0; k < kBoxes; ++k) {
        const int top = kFirstBoxTop + kBoxPitch * k;
        auto* heading = new QLabel(this);
        heading->setObjectName(QStringLiteral("lblForeHead(%1)").arg(k));
        heading->setGeometry(twipsRect(kHeading.translated(0, top)));
        heading->setTextFormat(Qt::PlainText);
        heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        heading->setWordWrap(true); // "State Extended Forecast" takes two lines
        QPalette headingPalette = heading->palette();
        headingPalette.setColor(QPalette::WindowText, kDarkBlue);
        heading->setPalette(headingPalette);
        lblForeHead[size_t(k)] = heading;

        auto* box = new QPlainTextEdit(this);
        box->setObjectName(QStringLiteral("txtForecast(%1)").arg(k));
        box->setGeometry(twipsRect(kBox.translated(0, top)));
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QPalette boxPalette = box->palette();
        boxPalette.setColor(QPalette::Base, kBoxGrey);
        boxPalette.setColor(QPalette::Text, kDarkBlue);
        box->setPalette(boxPalette);
        box->viewport()->installEventFilter(this);
        txtForecast[size_t(k)] = box;
    }

    cmdBack = new QPushButton(QStringLiteral("&OK"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdBack->setGeometry(twipsRect(kOk));
    connect(cmdBack, &QPushButton::clicked, this, &ForecastPanel::backClicked);
    // Esc is OK wherever the focus is in the window; the shortcut lives only while the
    // panel is shown.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &ForecastPanel::backClicked);

    hideBoxes();
    hide();
}

void ForecastPanel::hideBoxes() {
    for (int k = 0; k < kBoxes; ++k) {
        lblForeHead[size_t(k)]->hide();
        txtForecast[size_t(k)]->hide();
    }
}

void ForecastPanel::fill(const cirrovane::ForecastSections& sections) {
    lblforcast->setText(QString::fromLatin1(sections.Title));
    lblforcast->adjustSize(); // grows so the line reads "Forecast " and the title
    for (size_t k = 0; k < size_t(kBoxes); ++k) {
        const cirrovane::ForecastBox& box = sections.Boxes[k];
        lblForeHead[k]->setText(QString::fromLatin1(box.HeadingText));
        txtForecast[k]->setPlainText(QString::fromLatin1(box.BoxText));
        lblForeHead[k]->setVisible(box.Shown);
        txtForecast[k]->setVisible(box.Shown);
    }
}

bool ForecastPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (QPlainTextEdit* box : txtForecast) {
            if (watched == box->viewport()) {
                emit boxClicked();
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}
