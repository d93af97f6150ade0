#include "SingleInstance.h"

#include <QDir>
#include <QEventLoop>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const QByteArray kActivate = QByteArrayLiteral("activate\n");

// Without a runtime folder the socket lies in the shared temporary folder, where another
// user could have put one of the same name: only a peer running as this user counts.
bool PeerIsThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) ==
               0 &&
           peer.uid == ::getuid();
}
} // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_name(std::move(serverName)) {
    // No socket options: with them Qt renames its socket over an existing one, and a second
    // copy would silently take the name. Only the owner can connect to a socket the umask
    // leaves without write bits for others, and the runtime folder is the user's alone.
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

bool SingleInstance::activateRunning(std::chrono::milliseconds deadline) {
    QLocalSocket socket;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool accepted = false;
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&socket, &QLocalSocket::connected, &loop, [&] {
        if (!PeerIsThisUser(socket)) {
            loop.quit();
            return;
        }
        accepted = true;
        socket.write(kActivate);
    });
    // The running copy closes the connection once it has acted on the request.
    connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    connect(&socket, &QLocalSocket::errorOccurred, &loop,
            [&](QLocalSocket::LocalSocketError error) {
                if (error != QLocalSocket::PeerClosedError)
                    loop.quit();
            });
    socket.connectToServer(m_name);
    if (socket.state() != QLocalSocket::UnconnectedState) {
        timer.start(deadline);
        loop.exec();
    }
    return accepted;
}

bool SingleInstance::listen() {
    if (m_server.listen(m_name))
        return true;
    if (m_server.serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // A copy that started at the same moment may have taken the name; only a socket
    // nobody listens on is left over from a copy that died.
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.state() != QLocalSocket::UnconnectedState)
        return false;
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

QString SingleInstance::serverName(const QProcessEnvironment& environment, uint userId) {
    QString display = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (display.isEmpty())
        display = environment.value(QStringLiteral("DISPLAY"));
    if (display.isEmpty())
        display = environment.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("none"));
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    const QString file = QStringLiteral("cirrovane-%1-%2").arg(userId).arg(display);
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    return QDir(runtime.isEmpty() ? QDir::tempPath() : runtime).filePath(file);
}

void SingleInstance::onNewConnection() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == kActivate)
                emit activationRequested();
            socket->disconnectFromServer();
        });
    }
}
