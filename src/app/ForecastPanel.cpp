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
const QColor kDarkBlue(0, 0, 128);
}

ForecastPanel::ForecastPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Frame3"));
    setGeometry(twipsRect(0, 1200, 9135, 4455));
    setAutoFillBackground(true);

    Label3 = new QLabel(QStringLiteral("Forecast "), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(twipsRect(1440, 120, 630, 255));
    // The stand-in for the designed face is a pixel wider: never cut the caption.
    Label3->resize(std::max(Label3->width(), Label3->sizeHint().width()), Label3->height());

    lblforcast = new QLabel(this);
    lblforcast->setObjectName(QStringLiteral("lblforcast"));
    // The title and the headings come from the report: shown as written, never as markup.
    lblforcast->setTextFormat(Qt::PlainText);
    lblforcast->setGeometry(twipsRect(2160, 120, 615, 195));
    // Both start at the same top so the line reads as one sentence.
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblforcast->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (int k = 0; k < 5; ++k) {
        auto* heading = new QLabel(this);
        heading->setObjectName(QStringLiteral("lblForeHead(%1)").arg(k));
        heading->setGeometry(twipsRect(120, 480 + 600 * k, 1215, 375));
        heading->setTextFormat(Qt::PlainText);
        heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        heading->setWordWrap(true); // "State Extended Forecast" takes two lines
        QPalette headingPalette = heading->palette();
        headingPalette.setColor(QPalette::WindowText, kDarkBlue);
        heading->setPalette(headingPalette);
        lblForeHead[size_t(k)] = heading;

        auto* box = new QPlainTextEdit(this);
        box->setObjectName(QStringLiteral("txtForecast(%1)").arg(k));
        box->setGeometry(twipsRect(1440, 480 + 600 * k, 7575, 615));
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QPalette boxPalette = box->palette();
        boxPalette.setColor(QPalette::Base, QColor(192, 192, 192));
        boxPalette.setColor(QPalette::Text, kDarkBlue);
        box->setPalette(boxPalette);
        box->viewport()->installEventFilter(this);
        txtForecast[size_t(k)] = box;
    }

    cmdBack = new QPushButton(QStringLiteral("&OK"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdBack->setGeometry(twipsRect(4440, 3600, 975, 495));
    connect(cmdBack, &QPushButton::clicked, this, &ForecastPanel::backClicked);
    // Esc is OK wherever the focus is in the window; the shortcut lives only while the
    // panel is shown.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &ForecastPanel::backClicked);

    hideBoxes();
    hide();
}

void ForecastPanel::hideBoxes() {
    for (int k = 0; k < 5; ++k) {
        lblForeHead[size_t(k)]->hide();
        txtForecast[size_t(k)]->hide();
    }
}

void ForecastPanel::fill(const cirrovane::ForecastSections& sections) {
    lblforcast->setText(QString::fromLatin1(sections.Title));
    lblforcast->adjustSize(); // grows so the line reads "Forecast " and the title
    for (size_t k = 0; k < 5; ++k) {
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
