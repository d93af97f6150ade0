#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QTcpSocket;

// The TCP client component: remote host and port, a connected flag that connects and
// disconnects, data to send, and three events. Each connection gets a fresh socket; a
// connection the application closes or withdraws is cut loose at once, so none of its
// events can arrive after that.
class IPPort : public QObject {
    Q_OBJECT
public:
    explicit IPPort(QObject* parent = nullptr);
    ~IPPort() override;

    QString RemoteHost;
    quint16 RemotePort = 70;
    bool Option = false; // asks for a low-delay connection

    // true starts a connection attempt; false closes the connection or withdraws the attempt.
    void setConnected(bool on);
    // True while a connection is established.
    [[nodiscard]] bool connected() const;
    // Sends over the open connection; false with `error` filled when nothing could be sent.
    bool setDataToSend(const QByteArray& data, QString* error = nullptr);

signals:
    // An attempt ended: StatusCode 0 means connected, anything else failed.
    void Connected(int StatusCode, const QString& Description);
    void DataIn(const QByteArray& Data, bool EOL);
    // The peer closed the connection (never raised for a close the application asked for):
    // StatusCode 0 for an orderly close, anything else for a reset, Description saying so.
    void Disconnected(int StatusCode, const QString& Description);

private:
    void drop();
    void onSocketConnected();
    void onReadyRead();
    void onErrorOccurred();
    void onSocketDisconnected();
    void closeEndProbe();
    [[nodiscard]] bool endedByReset() const;

    QPointer<QTcpSocket> m_socket;
    bool m_established = false;
    // A second descriptor of the open connection. The socket reports a reset as the plain end
    // of the data and closes its own descriptor before saying so; this one outlives it, so the
    // connection's end state can still be read when the close is reported.
    int m_endProbe = -1;
};
