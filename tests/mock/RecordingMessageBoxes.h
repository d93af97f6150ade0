#pragma once

#include "MessageBoxes.h"

#include <QStringList>

// Records each box instead of showing it, so a modal box never blocks a test.
class RecordingMessageBoxes final : public MessageBoxes {
public:
    void inform(QWidget*, const QString& text) override { texts.append(text); }
    QStringList texts;
};
