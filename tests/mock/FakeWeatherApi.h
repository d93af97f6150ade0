#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>

// A local stand-in for the weather API on 127.0.0.1: HTTP/1.1 with keep-alive, each station's
// resources routed to fixture files, an ETag per body answered with 304, and per-path
// scripted faults (a status with headers, malformed JSON, no reply at all, a length it does
// not keep to, a reply that trickles in). Counts what it served.
class FakeWeatherApi : public QObject {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool stall = false; // read the request, never answer
        // Content-Length as announced: -1 for the body's own, -2 for none (the body then ends
        // when the connection closes).
        qint64 length = -1;
        // When not zero, the body comes a byte at a time, one every `drip`; the headers too
        // when `dripHeaders`.
        std::chrono::milliseconds drip{0};
        bool dripHeaders = false;
    };

    // Fixture files are read from `folder`.
    explicit FakeWeatherApi(QString folder = {},
                            const QHostAddress& address = QHostAddress(QHostAddress::LocalHost))
        : m_folder(std::move(folder)) {
        connect(&m_server, &QTcpServer::newConnection, this, &FakeWeatherApi::accept);
        m_server.listen(address, 0);
    }

    // Connections still open close as their sockets go; their handlers use this object's
    // members, which are gone by then, so they are cut first.
    ~FakeWeatherApi() override {
        for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>())
            socket->disconnect(this);
        for (QTcpSocket* socket : findChildren<QTcpSocket*>())
            socket->disconnect(this);
    }

    [[nodiscard]] QString baseUrl() const {
        return QStringLiteral("http://%1:%2")
            .arg(m_server.serverAddress().toString())
            .arg(m_server.serverPort());
    }

    // Serves station `id` as the API lays out a station's resources, from the fixture files
    // of station `fixtures` (`id` itself when empty): /stations/ID from station-F.json, its
    // latest observation from obs-F-latest.json and its recent ones from obs-F-history.json;
    // then, for the forecast zone that station record names, the zone forecast from
    // forecast-14.json and the zone's active alerts from alerts-ALERTS.json.
    void serveStation(const QString& id, const QString& alerts = QStringLiteral("none"),
                      const QString& fixtures = {}) {
        const QString files = fixtures.isEmpty() ? id : fixtures;
        m_stations[id] = files;
        if (const auto record = fixture(QStringLiteral("station-%1.json").arg(files))) {
            const QJsonObject p = QJsonDocument::fromJson(*record)["properties"].toObject();
            m_zoneAlerts[p["forecast"].toString().section(QLatin1Char('/'), -1)] = alerts;
        }
    }
    // Serves the forecast and `alerts` of a zone no station fixture names.
    void serveZone(const QString& zone, const QString& alerts = QStringLiteral("none")) {
        m_zoneAlerts[zone] = alerts;
    }
    // `target` ("/zones/forecast/MAZ015/forecast") answered from fixture `file` in place of the
    // station's routes: a recorded reply of the real service in its own file.
    void serveFile(const QString& target, const QString& file) { m_files[target] = file; }
    // The next replies to `target`, before its fixture is served again.
    void script(const QString& target, Reply reply) { m_scripts[target].push_back(reply); }
    // Added to every reply.
    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    void setCacheControl(QByteArray value) { m_cacheControl = std::move(value); }
    // Every fixture body passes through `edit` before it is served (and its ETag taken).
    void setFixtureEdit(std::function<QByteArray(QByteArray)> edit) {
        m_fixtureEdit = std::move(edit);
    }

    // Drops the user agents and arrival times kept so far, so a long run stays flat.
    void forgetRequests() {
        m_userAgents.clear();
        m_arrivals.clear();
    }

    [[nodiscard]] int requests() const { return m_requests; }
    [[nodiscard]] int requestsTo(const QString& target) const { return m_perTarget.value(target); }
    [[nodiscard]] qint64 bodyBytes() const { return m_bodyBytes; }
    [[nodiscard]] const QList<QByteArray>& userAgents() const { return m_userAgents; }
    [[nodiscard]] int maxInFlight() const { return m_maxInFlight; }
    // When each request to `target` arrived, in ms since the server started.
    [[nodiscard]] QList<qint64> arrivals(const QString& target) const {
        return m_arrivals.value(target);
    }

private:
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    }

    void read(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        for (qsizetype end = buffer.indexOf("\r\n\r\n"); end >= 0;
             end = buffer.indexOf("\r\n\r\n")) {
            const QByteArray head = buffer.left(end);
            buffer.remove(0, end + 4);
            handle(socket, head);
        }
    }

    // The fixture file that answers `target`, or an empty name.
    [[nodiscard]] QString route(const QString& target) const {
        if (m_files.contains(target))
            return m_files.value(target);
        const QUrl url(target);
        const QStringList part = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (part.value(0) == QLatin1String("stations") && m_stations.contains(part.value(1))) {
            const QString files = m_stations.value(part[1]);
            if (part.size() == 2)
                return QStringLiteral("station-%1.json").arg(files);
            if (part.size() == 4 && part[2] == QLatin1String("observations") &&
                part[3] == QLatin1String("latest"))
                return QStringLiteral("obs-%1-latest.json").arg(files);
            if (part.size() == 3 && part[2] == QLatin1String("observations"))
                return QStringLiteral("obs-%1-history.json").arg(files);
        }
        if (part.size() == 4 && part[0] == QLatin1String("zones") &&
            part[1] == QLatin1String("forecast") && part[3] == QLatin1String("forecast") &&
            m_zoneAlerts.contains(part[2]))
            return QStringLiteral("forecast-14.json");
        const QString zone = QUrlQuery(url).queryItemValue(QStringLiteral("zone"));
        if (url.path() == QLatin1String("/alerts/active") && m_zoneAlerts.contains(zone))
            return QStringLiteral("alerts-%1.json").arg(m_zoneAlerts.value(zone));
        return {};
    }

    [[nodiscard]] std::optional<QByteArray> fixture(const QString& name) const {
        QFile file(QDir(m_folder).filePath(name));
        if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    void handle(QTcpSocket* socket, const QByteArray& head) {
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        const QString target = QString::fromLatin1(requestLine.value(1));
        QByteArray ifNoneMatch;
        for (const QByteArray& line : lines) {
            const QByteArray l = line.trimmed();
            if (l.toLower().startsWith("if-none-match:"))
                ifNoneMatch = l.mid(14).trimmed();
            if (l.toLower().startsWith("user-agent:"))
                m_userAgents << l.mid(11).trimmed();
        }
        ++m_requests;
        ++m_perTarget[target];
        m_arrivals[target] << m_clock.elapsed();
        ++m_inFlight;
        m_maxInFlight = std::max(m_maxInFlight, m_inFlight);

        Reply reply;
        if (auto s = m_scripts.find(target); s != m_scripts.end() && !s->empty()) {
            reply = s->front();
            s->pop_front();
        } else if (const auto body = fixture(route(target))) {
            reply.body = m_fixtureEdit ? m_fixtureEdit(*body) : *body;
        } else {
            reply.status = 404;
            reply.body = R"({"status":404,"title":"Not Found"})";
        }
        if (reply.stall)
            return; // the socket stays open and silent until the client gives up
        if (reply.status == 200) {
            const QByteArray etag =
                '"' + QCryptographicHash::hash(reply.body, QCryptographicHash::Sha1).toHex() + '"';
            reply.headers.append({"ETag", etag});
            if (!m_cacheControl.isEmpty())
                reply.headers.append({"Cache-Control", m_cacheControl});
            if (ifNoneMatch == etag) {
                reply.status = 304;
                reply.body.clear();
            }
        }
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(m_delay, this, [this, guarded, reply] {
            --m_inFlight;
            if (!guarded)
                return;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
            out += "Content-Type: application/geo+json\r\n";
            if (reply.length == -2)
                out += "Connection: close\r\n";
            else
                out += "Content-Length: " +
                       QByteArray::number(reply.length >= 0 ? reply.length : reply.body.size()) +
                       "\r\n";
            for (const auto& [name, value] : reply.headers)
                out += name + ": " + value + "\r\n";
            out += "\r\n" + reply.body;
            m_bodyBytes += reply.body.size();
            if (reply.drip.count() == 0) {
                guarded->write(out);
                if (reply.length == -2)
                    guarded->disconnectFromHost();
                return;
            }
            const qsizetype atOnce = reply.dripHeaders ? 0 : out.size() - reply.body.size();
            guarded->write(out.left(atOnce));
            auto* trickle = new QTimer(guarded);
            connect(trickle, &QTimer::timeout, guarded,
                    [socket = guarded.data(), trickle, rest = out.mid(atOnce)]() mutable {
                        socket->write(rest.left(1));
                        rest.remove(0, 1);
                        if (rest.isEmpty())
                            trickle->stop();
                    });
            trickle->start(reply.drip);
        });
    }

    QTcpServer m_server;
    QString m_folder;
    QHash<QString, QString> m_stations;   // station id: whose fixture files it serves
    QHash<QString, QString> m_zoneAlerts; // forecast zone: which alerts fixture it serves
    QHash<QString, QString> m_files;      // request target: the fixture file that answers it
    QHash<QString, std::deque<Reply>> m_scripts;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QString, int> m_perTarget;
    QHash<QString, QList<qint64>> m_arrivals;
    QList<QByteArray> m_userAgents;
    QByteArray m_cacheControl;
    std::function<QByteArray(QByteArray)> m_fixtureEdit;
    std::chrono::milliseconds m_delay{0};
    QElapsedTimer m_clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    int m_requests = 0;
    int m_inFlight = 0;
    int m_maxInFlight = 0;
    qint64 m_bodyBytes = 0;
};
