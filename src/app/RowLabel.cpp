#include "RowLabel.h"

#include <QPainter>

RowLabel::RowLabel(QWidget* parent) : CachedLabel(parent) {
    setContentsMargins(1, 1, 1, 1);
    setAlignment(Qt::AlignCenter);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
}

void RowLabel::drawFace(QPainter& painter) {
    CachedLabel::drawFace(painter);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
