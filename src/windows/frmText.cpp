#include "frmText.h"

#include "DesignFont.h"
#include "DesignPalette.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShortcut>

frmText::frmText(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint), txtOutput(new QPlainTextEdit(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    UseDesignPalette(*this);
    // The viewer has no frame of its own, so the main window's outer rectangle is the
    // viewer's whole rectangle.
    setGeometry(mainWindow ? mainWindow->frameGeometry() : twipsRect(2100, 1620, 9255, 6000));

    // A fixed size at a fixed place: the text box does not follow the window's size.
    txtOutput->setObjectName(QStringLiteral("txtOutput"));
    txtOutput->setGeometry(twipsRect(0, 0, 9255, 6015));
    txtOutput->setFont(DesignFont(QStringLiteral("Courier New"), 9));
    txtOutput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtOutput->viewport()->installEventFilter(this);
    // Esc closes the viewer as a click on the text does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void frmText::Init(const QString& txtData, quint32 vbColor, int WB) {
    WhichButton = WB;
    QPalette palette = txtOutput->palette();
    palette.setColor(QPalette::Text, colorFromVb(vbColor));
    txtOutput->setPalette(palette);
    txtOutput->setPlainText(txtData);
    show();
    raise();
    activateWindow();
}

QColor frmText::colorFromVb(quint32 vbColor) {
    return QColor(int(vbColor & 0xFF), int((vbColor >> 8) & 0xFF), int((vbColor >> 16) & 0xFF));
}

bool frmText::eventFilter(QObject* watched, QEvent* event) {
    // A click is a left press and release on the text itself; the scroll bar stays usable.
    if (watched == txtOutput->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmText::closeEvent(QCloseEvent* event) {
    emit closedSelecting(WhichButton);
    event->accept();
}
