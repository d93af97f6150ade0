// A stand-in for the desktop's notification service on a private bus
// (DBUS_SESSION_BUS_ADDRESS): it owns org.freedesktop.Notifications, prints "ready" once it
// does, and prints each Notify it is sent as one line of JSON (id, replaces, app, summary,
// body, actions, urgency, timeout); a Notify that replaces a message it shows keeps its id.
// Each CloseNotification is printed as "closed ID". For each line "invoke ID" on its standard
// input it sends ActionInvoked(ID, "default"), for "close ID" NotificationClosed(ID, 2), and
// after "slow MS" it answers each Notify MS milliseconds after printing it, as a service
// that is busy does. It ends with its input.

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
#include <QTimer>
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
            std::printf("closed %u\n", message.arguments().value(0).toUInt());
            std::fflush(stdout);
            bus.send(message.createReply());
            return true;
        }
        if (member != QLatin1String("Notify") || message.arguments().size() != 8)
            return false;
        const QVariantList a = message.arguments();
        const uint replaces = a[1].toUInt();
        const uint id = replaces != 0 && replaces <= m_last ? replaces : ++m_last;
        const QVariantMap hints = qdbus_cast<QVariantMap>(a[6]);
        QJsonObject seen{{"id", int(id)},
                         {"replaces", int(replaces)},
                         {"app", a[0].toString()},
                         {"summary", a[3].toString()},
                         {"body", a[4].toString()},
                         {"actions", QJsonArray::fromStringList(a[5].toStringList())},
                         {"urgency", hints.contains(QStringLiteral("urgency"))
                                         ? int(hints.value(QStringLiteral("urgency")).toUInt())
                                         : -1},
                         {"timeout", a[7].toInt()}};
        std::printf("%s\n", QJsonDocument(seen).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        const QDBusMessage reply = message.createReply(QVariant::fromValue(id));
        if (replyAfterMs <= 0) {
            bus.send(reply);
        } else {
            message.setDelayedReply(true);
            QTimer::singleShot(replyAfterMs, qApp, [bus, reply] { bus.send(reply); });
        }
        return true;
    }

    int replyAfterMs = 0;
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

    ReadStdinLines([&bus, &service](const QByteArray& line) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 2)
            return;
        const uint id = words[1].toUInt();
        QDBusMessage signal;
        if (words[0] == "slow") {
            service.replyAfterMs = int(id);
            std::printf("slow %u\n", id);
            std::fflush(stdout);
            return;
        }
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
