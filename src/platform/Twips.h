#pragma once

#include <QRect>

// Layout sizes are designed in twips; at 96 dpi a pixel is 15 twips, and Qt scales the
// device-independent pixels for the screen.
constexpr int kTwipsPerPixel = 15;

[[nodiscard]] constexpr int twips(int t) {
    return (t + (t >= 0 ? kTwipsPerPixel / 2 : -kTwipsPerPixel / 2)) / kTwipsPerPixel;
}

[[nodiscard]] constexpr QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

[[nodiscard]] constexpr QRect twipsRect(const QRect& t) {
    return twipsRect(t.x(), t.y(), t.width(), t.height());
}
