#pragma once

#include "Announcer.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QHash>
#include <QSet>

// Announcements through the desktop's notification service (org.freedesktop.Notifications)
// on the session bus. Every call is asynchronous: nothing waits on the bus. A message the
// service does not take (no service, no bus, an error) is passed on through unavailable().
// A service slow to answer is waited for however long it takes: it may well show the
// message meanwhile, so nothing else is shown, and its late answer still ties the message's
// action to its key. A key's next message replaces the one shown (replaces_id); while one is
// on its way, the next waits for its id.
class DesktopNotifications final : public Announcer {
    Q_OBJECT
public:
    explicit DesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(),
                                  QObject* parent = nullptr);

    void announce(const Announcement& message, const QString& key) override;
    void withdraw(const QString& key) override;

    // The body as sent: escaped where the service reads markup, so it shows as written.
    [[nodiscard]] static QString bodyFor(const QString& text, bool serviceReadsMarkup);

private slots:
    // Qt DBus delivers the service's signals by these slots' signatures.
    void onActionInvoked(uint id, const QString& action);
    void onNotificationClosed(uint id, uint reason);

private:
    void send(const Announcement& message, const QString& key);
    void sent(const QDBusPendingCall& call, const Announcement& message, const QString& key,
              uint replaced);

    // What comes for a key while its message is on its way: the next message, or to close it.
    struct Next {
        Announcement message;
        bool close = false;
    };

    QDBusConnection m_bus;
    QHash<uint, QString> m_shown; // the service's id of each message still shown, and its key
    QHash<QString, uint> m_ids;   // the other way round
    QHash<QString, Next> m_next;  // by key, for the keys whose message is on its way
    QSet<QString> m_sending;      // the keys whose message is on its way
    QSet<uint> m_openedEarly;     // ids whose action came before the service named them
    bool m_markup = true;         // until the service says otherwise; escaping is the safe guess
};
