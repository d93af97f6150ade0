#pragma once

#include <QPalette>

class QWidget;

// The windows were drawn in the light look: some texts and backgrounds have fixed colours, the
// rest came from a light system. Under a dark system palette that mix puts dark text on dark
// ground, so each window takes the whole light look instead of the system's.
[[nodiscard]] QPalette DesignPalette();

// Gives `window` and everything on it the designed light palette; colours its widgets set
// for themselves (the cyan status line, the grey row labels) stay theirs.
void UseDesignPalette(QWidget& window);
