#pragma once

#include <QString>

class QWidget;

// Every failure the user must see goes through here: a modal box with one OK button,
// titled "Cirrovane". Tests swap in a recorder so no box ever blocks them.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void inform(QWidget* parent, const QString& text) = 0;
};

class QtMessageBoxes final : public MessageBoxes {
public:
    void inform(QWidget* parent, const QString& text) override;
};
