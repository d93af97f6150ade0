#include "CaptionLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// The caption is the description, read when a screen reader asks for it.
class CaptionLabelAccessible final : public QAccessibleWidget {
public:
    explicit CaptionLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description)
            return static_cast<QLabel*>(widget())->text().simplified();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* accessibleFor(const QString& className, QObject* object) {
    if (className == QLatin1String("CaptionLabel") && object && object->isWidgetType())
        return new CaptionLabelAccessible(static_cast<QLabel*>(object));
    return nullptr;
}

} // namespace

CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent) {
    static const bool registered = (QAccessible::installFactory(accessibleFor), true);
    Q_UNUSED(registered);
    // Captions come from the weather server: markup in them is shown as written.
    setTextFormat(Qt::PlainText);
}

void CaptionLabel::announceCaption() {
    // Hidden labels (the rows of cities not chosen) are not news.
    if (!QAccessible::isActive() || !isVisible() || text() == m_announced)
        return;
    m_announced = text();
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}
