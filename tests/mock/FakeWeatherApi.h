#pragma once

#include "FakeAlertList.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <deque>
#include <optional>

// A local stand-in for the weather API on 127.0.0.1: HTTP/1.1 with keep-alive, each station's
// resources routed to fixture files, an ETag per body answered with 304, and per-path
// scripted faults (a status with headers, malformed JSON, no reply at all, a length it does
// not keep to, a reply that trickles in). Counts what it served.
//
// /alerts/active answers as the service does, from every alert it was given (FakeAlertList.h),
// with a Last-Modified besides its ETag: the time its answer last changed, answered with 304
// to an If-Modified-Since that is not older.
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

    // Where a station stands and what it is filed under, in place of its record's own.
    struct Place {
        QString forecastZone; // "COZ039"
        QString county;       // "COC031"
        QString fireWeatherZone;
        double latitude = 0;
        double longitude = 0;
    };

    // Fixture files are read from `folder`.
    explicit FakeWeatherApi(QString folder = {},
                            const QHostAddress& address = QHostAddress(QHostAddress::LocalHost))
        : m_folder(std::move(folder)), m_alerts([this](const QString& file) {
              const QByteArray body = fixture(file).value_or(QByteArray());
              return m_fixtureEdit ? m_fixtureEdit(body) : body;
          }) {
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
    // With `place`, the station record says the station stands there instead.
    void serveStation(const QString& id, const QString& alerts = QStringLiteral("none"),
                      const QString& fixtures = {}, const std::optional<Place>& place = {}) {
        const QString files = fixtures.isEmpty() ? id : fixtures;
        m_stations[id] = files;
        const auto record = fixture(QStringLiteral("station-%1.json").arg(files));
        if (!record)
            return;
        QJsonObject station = QJsonDocument::fromJson(*record).object();
        QJsonObject p = station["properties"].toObject();
        if (place) {
            const QString zones = QStringLiteral("https://api.weather.gov/zones/");
            p["forecast"] = zones + "forecast/" + place->forecastZone;
            p["county"] = zones + "county/" + place->county;
            p["fireWeatherZone"] = zones + "fire/" + place->fireWeatherZone;
            station["properties"] = p;
            station["geometry"] = QJsonObject{
                {"type", "Point"}, {"coordinates", QJsonArray{place->longitude, place->latitude}}};
            m_records[id] = QJsonDocument(station).toJson();
        }
        const QJsonArray at = station["geometry"].toObject()["coordinates"].toArray();
        QStringList codes;
        for (const char* key : {"forecast", "county", "fireWeatherZone"})
            codes << p[QLatin1String(key)].toString().section(QLatin1Char('/'), -1);
        m_alerts.addPlace(at[1].toDouble(), at[0].toDouble(), codes);
        m_alerts.fileUnder(codes[0], alerts);
    }
    // `file`, a list of alerts the real service sent, joins the active alerts as it is.
    void serveAlerts(const QString& file) { m_alerts.addList(file); }
    // Every `folder`/*.json, one alert each, joins the active alerts while it is there.
    void serveAlertsFolder(const QString& folder) { m_alerts.setFolder(folder); }
    // Serves the forecast and `alerts` of a zone no station fixture names.
    void serveZone(const QString& zone, const QString& alerts = QStringLiteral("none")) {
        m_alerts.fileUnder(zone, alerts);
    }
    // `target` ("/zones/forecast/MAZ015/forecast") answered from fixture `file` in place of the
    // station's routes: a recorded reply of the real service in its own file.
    void serveFile(const QString& target, const QString& file) { m_files[target] = file; }
    // Asked first for each request: a reply for it, or none to serve it as ever.
    void setOverride(std::function<std::optional<Reply>(const QString& target)> override) {
        m_override = std::move(override);
    }
    // The next replies to `target`, before its fixture is served again.
    void script(const QString& target, Reply reply) { m_scripts[target].push_back(reply); }
    // Added to every reply.
    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    void setCacheControl(QByteArray value) { m_cacheControl = std::move(value); }
    // Every fixture body passes through `edit` before it is served (and its ETag taken).
    void setFixtureEdit(std::function<QByteArray(QByteArray)> edit) {
        m_fixtureEdit = std::move(edit);
    }
    // Called as each reply goes out, with its status and the request's target.
    void setAnswered(std::function<void(int status, const QString& target)> answered) {
        m_answered = std::move(answered);
    }

    // What would be served for `target` without faults: its fixture, edited.
    [[nodiscard]] std::optional<QByteArray> served(const QString& target) const {
        const auto body = fixture(route(target));
        if (!body)
            return std::nullopt;
        return m_fixtureEdit ? m_fixtureEdit(*body) : *body;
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
    // Of the requests for anything but /alerts/active.
    [[nodiscard]] int maxInFlightBesidesAlerts() const { return m_maxInFlightBesidesAlerts; }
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
            if (part.size() == 2 && !m_records.contains(part[1]))
                return QStringLiteral("station-%1.json").arg(files);
            if (part.size() == 4 && part[2] == QLatin1String("observations") &&
                part[3] == QLatin1String("latest"))
                return QStringLiteral("obs-%1-latest.json").arg(files);
            if (part.size() == 3 && part[2] == QLatin1String("observations"))
                return QStringLiteral("obs-%1-history.json").arg(files);
        }
        if (part.size() == 4 && part[0] == QLatin1String("zones") &&
            part[1] == QLatin1String("forecast") && part[3] == QLatin1String("forecast") &&
            m_alerts.knowsZone(part[2]))
            return QStringLiteral("forecast-14.json");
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
        QByteArray ifModifiedSince;
        for (const QByteArray& line : lines) {
            const QByteArray l = line.trimmed();
            if (l.toLower().startsWith("if-none-match:"))
                ifNoneMatch = l.mid(14).trimmed();
            if (l.toLower().startsWith("if-modified-since:"))
                ifModifiedSince = l.mid(18).trimmed();
            if (l.toLower().startsWith("user-agent:"))
                m_userAgents << l.mid(11).trimmed();
        }
        ++m_requests;
        ++m_perTarget[target];
        m_arrivals[target] << m_clock.elapsed();
        ++m_inFlight;
        m_maxInFlight = std::max(m_maxInFlight, m_inFlight);
        const bool besidesAlerts = QUrl(target).path() != QLatin1String("/alerts/active");
        if (besidesAlerts)
            m_maxInFlightBesidesAlerts =
                std::max(m_maxInFlightBesidesAlerts, ++m_inFlightBesidesAlerts);

        Reply reply;
        const bool alerts =
            QUrl(target).path() == QLatin1String("/alerts/active") && !m_files.contains(target);
        if (auto chosen = m_override ? m_override(target) : std::nullopt) {
            reply = *chosen;
        } else if (auto s = m_scripts.find(target); s != m_scripts.end() && !s->empty()) {
            reply = s->front();
            s->pop_front();
        } else if (alerts) {
            const FakeAlertList::Answer answer = m_alerts.answer(QUrl(target));
            reply.status = answer.status;
            reply.body = answer.body;
        } else if (const QString id = QUrl(target).path().section('/', 2);
                   QUrl(target).path().startsWith("/stations/") && m_records.contains(id)) {
            reply.body = m_records.value(id);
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
            bool unchanged = ifNoneMatch == etag;
            if (alerts) {
                auto& [lastEtag, since] = m_alertsChanged[target];
                if (lastEtag != etag) {
                    lastEtag = etag;
                    since = QDateTime::currentSecsSinceEpoch();
                }
                reply.headers.append({"Last-Modified", HttpDate(since)});
                // An entity tag asked for decides alone, as HTTP has it.
                QDateTime asked =
                    QLocale::c().toDateTime(QString::fromLatin1(ifModifiedSince), kHttpDate);
                asked.setTimeZone(QTimeZone::utc());
                unchanged = unchanged || (ifNoneMatch.isEmpty() && asked.isValid() &&
                                          since <= asked.toSecsSinceEpoch());
            }
            if (unchanged) {
                reply.status = 304;
                reply.body.clear();
            }
        }
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(m_delay, this, [this, guarded, reply, target, besidesAlerts] {
            --m_inFlight;
            if (besidesAlerts)
                --m_inFlightBesidesAlerts;
            if (!guarded)
                return;
            if (m_answered)
                m_answered(reply.status, target);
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

    // "Thu, 24 Dec 2026 21:00:00 GMT".
    static constexpr const char* kHttpDate = "ddd, dd MMM yyyy hh:mm:ss 'GMT'";
    [[nodiscard]] static QByteArray HttpDate(qint64 secs) {
        return QLocale::c()
            .toString(QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc()),
                      QLatin1String(kHttpDate))
            .toLatin1();
    }

    QTcpServer m_server;
    QString m_folder;
    FakeAlertList m_alerts;
    QHash<QString, QString> m_stations;   // station id: whose fixture files it serves
    QHash<QString, QByteArray> m_records; // station id: its record, when placed elsewhere
    QHash<QString, QString> m_files;      // request target: the fixture file that answers it
    // /alerts/active targets: the ETag of the last answer and since when (s since the epoch)
    QHash<QString, std::pair<QByteArray, qint64>> m_alertsChanged;
    QHash<QString, std::deque<Reply>> m_scripts;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QString, int> m_perTarget;
    QHash<QString, QList<qint64>> m_arrivals;
    QList<QByteArray> m_userAgents;
    QByteArray m_cacheControl;
    std::function<QByteArray(QByteArray)> m_fixtureEdit;
    std::function<void(int, const QString&)> m_answered;
    std::function<std::optional<Reply>(const QString&)> m_override;
    std::chrono::milliseconds m_delay{0};
    QElapsedTimer m_clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    int m_requests = 0;
    int m_inFlight = 0;
    int m_maxInFlight = 0;
    int m_inFlightBesidesAlerts = 0;
    int m_maxInFlightBesidesAlerts = 0;
    qint64 m_bodyBytes = 0;
};
