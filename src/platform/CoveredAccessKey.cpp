#include "CoveredAccessKey.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeySequence>
#include <QWidget>

CoveredAccessKey::CoveredAccessKey(QAbstractButton* button, QWidget* cover)
    : QObject(button), m_button(button) {
    cover->installEventFilter(this);
    if (cover->isVisible())
        m_button->setShortcut(QKeySequence());
}

bool CoveredAccessKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show)
        m_button->setShortcut(QKeySequence());
    else if (event->type() == QEvent::Hide)
        m_button->setShortcut(QKeySequence::mnemonic(m_button->text()));
    return QObject::eventFilter(watched, event);
}
