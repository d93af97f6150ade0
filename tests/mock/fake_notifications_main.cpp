// A stand-in for the desktop's notification service on a private bus
// (DBUS_SESSION_BUS_ADDRESS): it owns org.freedesktop.Notifications, prints "ready" once it
// does, and prints each Notify it is sent as one line of JSON (id, app, replaces_id, summary,
// body, actions, urgency, timeout). For each line "invoke ID" on its standard input it sends
// ActionInvoked(ID, "default"), and for "close ID" NotificationClosed(ID, 2). It ends with its
// input.

#include "StdinLines.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>
#include <cstdio>

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

class FakeNotifications final : public QDBusVirtualObject {
public:
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override {
        const QString member = message.member();
        if (member == QLatin1String("GetCapabilities")) {
            bus.send(message.createReply(
                QVariant(QStringList{QStringLiteral("actions"), QStringLiteral("body"),
                                     QStringLiteral("body-markup")})));
            return true;
        }
        if (member == QLatin1String("GetServerInformation")) {
            bus.send(message.createReply(QVariantList{QStringLiteral("fake"),
                                                      QStringLiteral("cirrovane"),
                                                      QStringLiteral("1"), QStringLiteral("1.2")}));
            return true;
        }
        if (member == QLatin1String("CloseNotification")) {
            bus.send(message.createReply());
            return true;
        }
        if (member != QLatin1String("Notify") || message.arguments().size() != 8)
            return false;
        const QVariantList a = message.arguments();
        const uint id = ++m_last;
        const QVariantMap hints = qdbus_cast<QVariantMap>(a[6]);
        QJsonObject seen{{"id", int(id)},
                         {"app", a[0].toString()},
                         {"replaces_id", int(a[1].toUInt())},
                         {"summary", a[3].toString()},
                         {"body", a[4].toString()},
                         {"actions", QJsonArray::fromStringList(a[5].toStringList())},
                         {"urgency", hints.contains(QStringLiteral("urgency"))
                                         ? int(hints.value(QStringLiteral("urgency")).toUInt())
                                         : -1},
                         {"timeout", a[7].toInt()}};
        std::printf("%s\n", QJsonDocument(seen).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        bus.send(message.createReply(QVariant::fromValue(id)));
        return true;
    }
    QString introspect(const QString&) const override { return {}; }

private:
    uint m_last = 0;
};
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    FakeNotifications service;
    if (!bus.isConnected() || !bus.registerVirtualObject(kPath, &service) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "fake notifications: cannot own the service on the bus\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    ReadStdinLines([&bus](const QByteArray& line) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 2)
            return;
        const uint id = words[1].toUInt();
        QDBusMessage signal;
        if (words[0] == "invoke") {
            signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActionInvoked"));
            signal << id << QStringLiteral("default");
        } else if (words[0] == "close") {
            signal =
                QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("NotificationClosed"));
            signal << id << uint(2);
        } else {
            return;
        }
        bus.send(signal);
        std::printf("sent %s %u\n", words[0].constData(), id);
        std::fflush(stdout);
    });
    return QCoreApplication::exec();
}
