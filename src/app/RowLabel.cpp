#include "RowLabel.h"

#include <QPainter>

namespace {
const QColor kRowGrey(192, 192, 192);
constexpr int kBorder = 1; // the border's width, kept clear of the caption
} // namespace

RowLabel::RowLabel(QWidget* parent) : CaptionLabel(parent) {
    setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kRowGrey);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
}

void RowLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1)); // a one-pixel pen inside the rectangle
}
