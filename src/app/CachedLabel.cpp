#include "CachedLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {

// The caption is the description, read when a screen reader asks for it.
class CachedLabelAccessible final : public QAccessibleWidget {
public:
    explicit CachedLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description)
            return static_cast<QLabel*>(widget())->text().simplified();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* accessibleFor(const QString& className, QObject* object) {
    if (className == QLatin1String("CachedLabel") && object && object->isWidgetType())
        return new CachedLabelAccessible(static_cast<QLabel*>(object));
    return nullptr;
}

} // namespace

CachedLabel::CachedLabel(QWidget* parent, int faces)
    : QLabel(parent), m_faces(size_t(std::max(faces, 1))) {
    static const bool registered = (QAccessible::installFactory(accessibleFor), true);
    Q_UNUSED(registered);
    // Captions come from the weather server: markup in them is shown as written.
    setTextFormat(Qt::PlainText);
    // The face covers the whole label, background included.
    setAutoFillBackground(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CachedLabel::announceCaption() {
    // Hidden labels (the rows of cities not chosen) are not news.
    if (!QAccessible::isActive() || !isVisible() || text() == m_announced)
        return;
    m_announced = text();
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void CachedLabel::paintEvent(QPaintEvent*) {
    const QColor back = palette().color(backgroundRole());
    const qreal ratio = devicePixelRatioF();
    const FaceCache::Key key{text(), back.rgba(), palette().color(foregroundRole()).rgba(),
                             int(isEnabled()), ratio};
    const QPixmap& face = m_faces.face(key, [&] {
        QPixmap pixmap(size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(back);
        QPainter painter(&pixmap);
        painter.setFont(font());
        drawFace(painter);
        return pixmap;
    });
    QPainter(this).drawPixmap(0, 0, face);
}

void CachedLabel::drawFace(QPainter& painter) {
    drawFrame(&painter);
    // The caption's box and flags as QLabel works them out for plain text.
    QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const bool rightToLeft = text().isRightToLeft();
    const Qt::Alignment align =
        QStyle::visualAlignment(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, alignment());
    int inset = indent();
    if (inset < 0 && frameWidth() != 0)
        inset = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    if (inset > 0) {
        if (align & Qt::AlignLeft)
            box.setLeft(box.left() + inset);
        if (align & Qt::AlignRight)
            box.setRight(box.right() - inset);
        if (align & Qt::AlignTop)
            box.setTop(box.top() + inset);
        if (align & Qt::AlignBottom)
            box.setBottom(box.bottom() - inset);
    }
    int flags = int(align);
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    flags |= rightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
    style()->drawItemText(&painter, box, flags, palette(), isEnabled(), text(), foregroundRole());
}

void CachedLabel::changeEvent(QEvent* event) {
    // Colours and the enabled state are part of each face's key; fonts and styles are not.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_faces.clear();
    QLabel::changeEvent(event);
}

void CachedLabel::resizeEvent(QResizeEvent* event) {
    m_faces.clear();
    QLabel::resizeEvent(event);
}
