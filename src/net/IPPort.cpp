#include "IPPort.h"

#include <QTcpSocket>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

IPPort::IPPort(QObject* parent) : QObject(parent) {}

IPPort::~IPPort() {
    drop();
}

void IPPort::drop() {
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    m_established = false;
    socket->disconnect(this);
    socket->abort();
    closeEndProbe();
    // The socket may be the sender of the signal being handled right now.
    socket->deleteLater();
}

void IPPort::setConnected(bool on) {
    drop();
    if (!on)
        return;
    auto* socket = new QTcpSocket(this);
    m_socket = socket;
    connect(socket, &QTcpSocket::connected, this, &IPPort::onSocketConnected);
    connect(socket, &QTcpSocket::readyRead, this, &IPPort::onReadyRead);
    connect(socket, &QTcpSocket::errorOccurred, this, &IPPort::onErrorOccurred);
    connect(socket, &QTcpSocket::disconnected, this, &IPPort::onSocketDisconnected);
    socket->connectToHost(RemoteHost, RemotePort);
}

bool IPPort::connected() const {
    return m_socket && m_established && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool IPPort::setDataToSend(const QByteArray& data, QString* error) {
    if (!connected()) {
        if (error)
            *error = QStringLiteral("Not connected");
        return false;
    }
    if (m_socket->write(data) != data.size()) {
        if (error)
            *error = m_socket->errorString();
        return false;
    }
    return true;
}

void IPPort::closeEndProbe() {
#ifdef Q_OS_LINUX
    if (m_endProbe >= 0)
        ::close(m_endProbe);
#endif
    m_endProbe = -1;
}

bool IPPort::endedByReset() const {
#ifdef Q_OS_LINUX
    // A peer's orderly close leaves the connection half open (CLOSE_WAIT) while the probe
    // holds it; a reset ends it outright.
    tcp_info info{};
    socklen_t length = sizeof info;
    return m_endProbe >= 0 &&
           ::getsockopt(m_endProbe, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 &&
           info.tcpi_state == TCP_CLOSE;
#else
    return false;
#endif
}

void IPPort::onSocketConnected() {
    m_established = true;
#ifdef Q_OS_LINUX
    closeEndProbe();
    m_endProbe = ::fcntl(int(m_socket->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
#endif
    if (Option)
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    emit Connected(0, QStringLiteral("OK"));
}

void IPPort::onReadyRead() {
    QPointer<QTcpSocket> socket = m_socket;
    while (socket && socket == m_socket && socket->bytesAvailable() > 0) {
        const QByteArray data = socket->read(64 * 1024);
        emit DataIn(data, false);
    }
}

void IPPort::onErrorOccurred() {
    if (!m_socket || m_established)
        return; // an error on an open connection ends in disconnected()
    const QString reason = m_socket->errorString();
    const int code = static_cast<int>(m_socket->error()) + 1;
    drop();
    emit Connected(code, reason);
}

void IPPort::onSocketDisconnected() {
    if (!m_socket)
        return;
    onReadyRead(); // whatever arrived with the close
    if (!m_socket)
        return;
    const bool reset = endedByReset();
    drop();
    if (reset)
        emit Disconnected(1, QStringLiteral("Connection reset by peer"));
    else
        emit Disconnected(0, QString());
}
