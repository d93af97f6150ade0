#include "AppIconEngine.h"

#include <QPainter>

AppIconEngine::AppIconEngine(const QString& svgFile) : m_svgFile(svgFile) {}

QSvgRenderer& AppIconEngine::svg() {
    if (!m_svg)
        m_svg = std::make_unique<QSvgRenderer>(m_svgFile);
    return *m_svg;
}

void AppIconEngine::addFixed(const QPixmap& pixmap) {
    if (!pixmap.isNull())
        m_fixed.insert(pixmap.width(), pixmap);
}

void AppIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) {
    const auto fixed = m_fixed.constFind(rect.width());
    if (fixed != m_fixed.cend() && rect.height() == rect.width())
        painter->drawPixmap(rect, *fixed);
    else if (svg().isValid())
        svg().render(painter, rect);
}

QPixmap AppIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
}

QList<QSize> AppIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> sizes;
    for (int width : m_fixed.keys())
        sizes << QSize(width, width);
    return sizes;
}

QIconEngine* AppIconEngine::clone() const {
    auto* copy = new AppIconEngine(m_svgFile);
    copy->m_fixed = m_fixed;
    return copy;
}

QString AppIconEngine::key() const {
    return QStringLiteral("AppIconEngine");
}

bool AppIconEngine::isNull() {
    return m_fixed.isEmpty() && !svg().isValid();
}
