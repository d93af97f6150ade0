#pragma once

#include "MessageBoxes.h"

#include <QStringList>
#include <functional>

// Records each box instead of showing it, so a modal box never blocks a test.
class RecordingMessageBoxes final : public MessageBoxes {
public:
    void inform(QWidget*, const QString& text) override {
        texts.append(text);
        if (onInform)
            onInform(text);
    }
    QStringList texts;
    std::function<void(const QString&)> onInform; // runs as the box would show
};
