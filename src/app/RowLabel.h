#pragma once

#include "CachedLabel.h"

// A city-row label: light grey, centred, with a single black border that keeps its colour
// when the text is coloured (a plain QFrame box would take the text's colour).
class RowLabel : public CachedLabel {
    Q_OBJECT
public:
    explicit RowLabel(QWidget* parent);

protected:
    void drawFace(QPainter& painter) override;
};
