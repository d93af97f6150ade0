#include "CachedRadioButton.h"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

CachedRadioButton::CachedRadioButton(QWidget* parent) : QRadioButton(parent) {
    setAutoFillBackground(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CachedRadioButton::setFill(const QColor& colour) {
    QPalette pal = parentWidget() ? parentWidget()->palette() : palette();
    if (colour.isValid()) {
        pal.setColor(QPalette::Window, colour);
        pal.setColor(QPalette::Base, colour);
    }
    m_filling = true; // the two colours are part of each face's key
    setPalette(pal);
    m_filling = false;
}

void CachedRadioButton::paintEvent(QPaintEvent*) {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QColor back = palette().color(backgroundRole());
    const qreal ratio = devicePixelRatioF();
    // The style draws from the state and the palette; of the palette only the colours a
    // fill changes are in the key, and other palette changes clear the cache.
    const FaceCache::Key key{option.text, back.rgba(), palette().color(QPalette::Base).rgba(),
                             int(option.state), ratio};
    const QPixmap& face = m_faces.face(key, [&] {
        QPixmap pixmap(size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(back);
        QStylePainter painter(&pixmap, this);
        painter.drawControl(QStyle::CE_RadioButton, option);
        return pixmap;
    });
    QPainter(this).drawPixmap(0, 0, face);
}

void CachedRadioButton::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
        if (!m_filling)
            m_faces.clear();
        break;
    default:
        break;
    }
    QRadioButton::changeEvent(event);
}

void CachedRadioButton::resizeEvent(QResizeEvent* event) {
    m_faces.clear();
    QRadioButton::resizeEvent(event);
}
