#pragma once

#include "Announcer.h"

#include <QHash>
#include <QList>
#include <QStringList>

// Records every announcement with its key, and keeps the messages on screen one a key as a
// notification service does; while `available` is false it hands each one back through
// unavailable(), as a desktop without a notification service does.
class RecordingAnnouncer final : public Announcer {
public:
    struct Call {
        Announcement message;
        QString key;
    };
    void announce(const Announcement& message, const QString& key) override {
        if (!available) {
            emit unavailable(message, key);
            return;
        }
        calls.append({message, key});
        shown.insert(key, message);
    }
    void withdraw(const QString& key) override {
        withdrawn.append(key);
        shown.remove(key);
    }

    bool available = true;
    QList<Call> calls;
    QStringList withdrawn;
    QHash<QString, Announcement> shown; // by key: what a desktop would show now
};
