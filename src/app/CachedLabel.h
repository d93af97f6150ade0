#pragma once

#include "FaceCache.h"

#include <QLabel>

// A plain-text label with a solid background that paints from a FaceCache: background,
// frame and caption together, drawn the way QLabel draws them.
//
// Screen readers hear the label's accessible name and its caption as the description; the
// description is read from the caption when asked for, so a change costs nothing while no
// screen reader listens. announceCaption() tells a listening one that the caption changed.
class CachedLabel : public QLabel {
    Q_OBJECT
public:
    // Keeps up to `faces` faces.
    explicit CachedLabel(QWidget* parent, int faces = 2);

    // Does nothing for a hidden label, or when the caption is the one announced last.
    void announceCaption();

protected:
    void paintEvent(QPaintEvent* event) final;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Draws a face to keep onto its pixmap, which holds the background already.
    virtual void drawFace(QPainter& painter);

private:
    FaceCache m_faces;
    QString m_announced;
};
