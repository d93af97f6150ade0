#pragma once

#include <QObject>

class QAbstractButton;
class QWidget;

// Turns a button's access key off while `cover` is shown over it and back on once `cover`
// hides. Two buttons with one access key in a window only trade the focus on each press,
// so the key of a button under a panel would keep the panel's own button from working.
class CoveredAccessKey final : public QObject {
public:
    CoveredAccessKey(QAbstractButton* button, QWidget* cover);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* m_button;
};
