#pragma once

#include <QLocalServer>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <chrono>

// One running copy per user and display. The first copy listens on a local socket named
// after both; a later start asks it over that socket to come to the front, then ends.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);

    // Asks a running copy to show itself. True when one accepted the connection: it is
    // then the running copy, whether or not it answered within `deadline`.
    [[nodiscard]] bool activateRunning(std::chrono::milliseconds deadline);
    // Becomes the running copy; a socket left behind by a copy that died is replaced.
    // False when another copy holds the name (or it cannot be taken).
    bool listen();

    // A path in the user's runtime folder (or a per-user name in the temporary folder),
    // with the display the copy runs on.
    [[nodiscard]] static QString serverName(const QProcessEnvironment& environment, uint userId);

signals:
    void activationRequested();

private:
    void onNewConnection();

    QString m_name;
    QLocalServer m_server;
};
