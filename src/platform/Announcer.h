#pragma once

#include <QObject>
#include <QString>

// One message for the desktop: a short summary and a few lines of body, both plain text.
struct Announcement {
    QString summary;
    QString body;
    bool critical = false; // stays until the user dismisses it, where the desktop allows
};

// Tells the user of something that happened while they may be looking elsewhere. `key` names
// what the message is about, one message a key: a message for a key whose message is still
// shown takes its place. opened(key) comes when the user takes the message's default action,
// unavailable() when the desktop has no way to show it, so the caller can try another.
class Announcer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void announce(const Announcement& message, const QString& key) = 0;
    // The message for `key` is taken away if it is still shown; nothing else is told.
    virtual void withdraw(const QString& key) = 0;

signals:
    void opened(const QString& key);
    void unavailable(const Announcement& message, const QString& key);
};
