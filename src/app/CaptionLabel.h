#pragma once

#include <QLabel>

// A label whose caption comes from the weather server, so it is plain text, shown as written.
//
// Screen readers hear the label's accessible name and its caption as the description; the
// description is read from the caption when asked for, so a change costs nothing while no
// screen reader listens. announceCaption() tells a listening one that the caption changed.
class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    explicit CaptionLabel(QWidget* parent);

    // Does nothing for a hidden label, or when the caption is the one announced last.
    void announceCaption();

private:
    QString m_announced;
};
