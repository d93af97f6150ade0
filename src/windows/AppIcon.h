#pragma once

#include <QIcon>

// The application's icon: the SVG for any size, with ready-rendered 16 and 32 pixel
// pictures for the tray and title-bar sizes, where a scaled drawing would blur.
[[nodiscard]] QIcon AppIcon();
