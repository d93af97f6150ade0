#include "IPPort.h"

#include <QTcpSocket>

IPPort::IPPort(QObject* parent) : QObject(parent) {}

IPPort::~IPPort()
{
    drop();
}

void IPPort::drop()
{
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    m_established = false;
    socket->disconnect(this);
    socket->abort();
    // The socket may be the sender of the signal being handled right now.
    socket->deleteLater();
}

void IPPort::setConnected(bool on)
{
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

bool IPPort::connected() const
{
    return m_socket && m_established && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool IPPort::setDataToSend(const QByteArray& data, QString* error)
{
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

void IPPort::onSocketConnected()
{
    m_established = true;
    if (Option)
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    emit Connected(0, QStringLiteral("OK"));
}

void IPPort::onReadyRead()
{
    QPointer<QTcpSocket> socket = m_socket;
    while (socket && socket == m_socket && socket->bytesAvailable() > 0) {
        const QByteArray data = socket->read(64 * 1024);
        emit DataIn(data, false);
    }
}

void IPPort::onErrorOccurred()
{
    if (!m_socket || m_established)
        return; // an error on an open connection ends in disconnected()
    const QString reason = m_socket->errorString();
    const int code = static_cast<int>(m_socket->error()) + 1;
    drop();
    emit Connected(code, reason);
}

void IPPort::onSocketDisconnected()
{
    if (!m_socket)
        return;
    onReadyRead(); // whatever arrived with the close
    if (!m_socket)
        return;
    drop();
    emit Disconnected(0, QString());
}
