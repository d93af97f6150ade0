#pragma once

#include <QIconEngine>
#include <QMap>
#include <QPixmap>
#include <QSvgRenderer>
#include <memory>

// Draws an icon from an SVG at any size, except where a ready-made picture of exactly the
// asked size exists: those small sizes are shown as rendered ahead, pixel for pixel.
class AppIconEngine final : public QIconEngine {
public:
    explicit AppIconEngine(const QString& svgFile);

    void addFixed(const QPixmap& pixmap);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    [[nodiscard]] QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    [[nodiscard]] QIconEngine* clone() const override;
    [[nodiscard]] QString key() const override;
    [[nodiscard]] bool isNull() override;

private:
    // Read on first use: the window and tray icons are drawn from the ready-made pictures,
    // so most runs never parse the drawing.
    [[nodiscard]] QSvgRenderer& svg();

    QString m_svgFile;
    std::unique_ptr<QSvgRenderer> m_svg;
    QMap<int, QPixmap> m_fixed; // by width; the pictures are square
};
