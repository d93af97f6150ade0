#pragma once

#include "RunTool.h"

#include <QTcpServer>

// A real Gopher server from the system's packages, started through scripts/gopher-server.sh
// on a free port of 127.0.0.1 and stopped when the object goes, also when a check failed
// half-way through a test.
class GopherServerProcess {
public:
    enum class Kind { Gophernicus, Pygopherd };

    // `root` holds um-weather/<CODE>.DAT; `stateDir` keeps the script's records of this
    // server apart from any other run's.
    GopherServerProcess(Kind kind, const QString& root, const QString& stateDir) {
        m_env.insert(QStringLiteral("CIRROVANE_GOPHER_STATE"), stateDir);
        const QString command =
            kind == Kind::Gophernicus ? QStringLiteral("start") : QStringLiteral("start-pygopherd");
        // Another process may take the port between the look-up and the start: try again.
        for (int attempt = 0; attempt < 5 && m_port == 0; ++attempt) {
            const quint16 port = freePort();
            const ToolResult started = RunTool(QStringLiteral(CIRROVANE_GOPHER_SCRIPT),
                                               {command, root, QString::number(port)}, m_env);
            if (started.ok())
                m_port = port;
            else
                m_error = QString::fromLocal8Bit(started.err + started.out);
        }
    }

    ~GopherServerProcess() {
        if (m_port != 0)
            RunTool(QStringLiteral(CIRROVANE_GOPHER_SCRIPT),
                    {QStringLiteral("stop"), QString::number(m_port)}, m_env);
    }

    GopherServerProcess(const GopherServerProcess&) = delete;
    GopherServerProcess& operator=(const GopherServerProcess&) = delete;

    [[nodiscard]] bool running() const { return m_port != 0; }
    [[nodiscard]] quint16 port() const { return m_port; }
    // Why the server did not start, as the script told it.
    [[nodiscard]] const QString& error() const { return m_error; }

private:
    // A port the kernel would hand out now: above 1024 and, for the moment, unused.
    [[nodiscard]] static quint16 freePort() {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
    }

    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
    quint16 m_port = 0;
    QString m_error;
};
