#pragma once

#include "CaptionLabel.h"

// A city-row label: light grey, centred, with a single black border that keeps its colour
// when the text is coloured (a plain QFrame box would take the text's colour).
class RowLabel : public CaptionLabel {
    Q_OBJECT
public:
    explicit RowLabel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
