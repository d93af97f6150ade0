#include "DesktopNotifications.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <limits>
#include <utility>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr uchar kNormal = 1;
constexpr uchar kCritical = 2;
// libdbus reads this as no time limit at all (DBUS_TIMEOUT_INFINITE).
constexpr int kNoTimeout = std::numeric_limits<int>::max();
} // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject* parent)
    : Announcer(parent), m_bus(std::move(bus)) {
    if (!m_bus.isConnected())
        return;
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
    auto* asked = new QDBusPendingCallWatcher(
        m_bus.asyncCall(QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("GetCapabilities"))),
        this);
    connect(asked, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QStringList> reply = *call;
        if (!reply.isError())
            m_markup = reply.value().contains(QStringLiteral("body-markup"));
        call->deleteLater();
    });
}

QString DesktopNotifications::bodyFor(const QString& text, bool serviceReadsMarkup) {
    // The statement is the weather server's text: it is shown as written, never as markup.
    return serviceReadsMarkup ? text.toHtmlEscaped() : text;
}

void DesktopNotifications::announce(const Announcement& message, const QString& key) {
    if (!m_bus.isConnected()) {
        emit unavailable(message, key);
        return;
    }
    if (m_sending.contains(key)) {
        m_next.insert(key, {message, false});
        return;
    }
    send(message, key);
}

void DesktopNotifications::send(const Announcement& message, const QString& key) {
    QDBusMessage notify =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"),
                 QVariant::fromValue(message.critical ? kCritical : kNormal));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("cirrovane"));
    const uint replaced = m_ids.value(key, 0);
    notify << QStringLiteral("Cirrovane") << replaced << QStringLiteral("cirrovane")
           << message.summary << bodyFor(message.body, m_markup)
           << QStringList{QStringLiteral("default"), QStringLiteral("Open")} << hints << int(-1);
    m_sending.insert(key);
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(notify, kNoTimeout), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, message, key, replaced](QDBusPendingCallWatcher* watcher) {
                watcher->deleteLater();
                sent(*watcher, message, key, replaced);
            });
}

void DesktopNotifications::sent(const QDBusPendingCall& call, const Announcement& message,
                                const QString& key, uint replaced) {
    m_sending.remove(key);
    const QDBusPendingReply<uint> reply = call;
    if (reply.isError()) {
        // A service that timed out may have shown it all the same; one that is not there or
        // refused did not.
        if (reply.error().type() != QDBusError::NoReply &&
            reply.error().type() != QDBusError::Timeout)
            emit unavailable(message, key);
    } else {
        const uint id = reply.value();
        if (replaced != 0 && replaced != id)
            m_shown.remove(replaced);
        m_shown.insert(id, key);
        m_ids.insert(key, id);
        if (m_openedEarly.remove(id))
            emit opened(key);
    }
    if (m_sending.isEmpty())
        m_openedEarly.clear();
    if (const auto next = m_next.find(key); next != m_next.end()) {
        const Next waiting = *next;
        m_next.erase(next);
        if (waiting.close)
            withdraw(key);
        else
            send(waiting.message, key);
    }
}

void DesktopNotifications::withdraw(const QString& key) {
    if (m_sending.contains(key)) {
        m_next.insert(key, {{}, true});
        return;
    }
    const uint id = m_ids.take(key);
    if (id == 0 || !m_bus.isConnected())
        return;
    m_shown.remove(id);
    QDBusMessage close = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                        QStringLiteral("CloseNotification"));
    close << id;
    m_bus.send(close); // no answer is wanted: a message already gone is no error to show
}

void DesktopNotifications::onActionInvoked(uint id, const QString& action) {
    if (action != QLatin1String("default"))
        return;
    const auto shown = m_shown.constFind(id);
    if (shown != m_shown.constEnd())
        emit opened(*shown);
    else if (!m_sending.isEmpty())
        m_openedEarly.insert(id); // a slow service shows a message before it answers
}

void DesktopNotifications::onNotificationClosed(uint id, uint /*reason*/) {
    const QString key = m_shown.take(id);
    if (!key.isNull() && m_ids.value(key) == id)
        m_ids.remove(key);
}
