#pragma once

#include "FaceCache.h"

#include <QRadioButton>

// A caption-less view button with a solid background that paints from a FaceCache.
class CachedRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit CachedRadioButton(QWidget* parent);

    // Fills the button and its round selector with `colour`; an invalid colour gives them
    // back the parent's colours.
    void setFill(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    FaceCache m_faces{4}; // off, on, and both again when filled
    bool m_filling = false;
};
