#pragma once
// GET requests to the weather API as a good citizen of a free service: a User-Agent with a
// contact address, at most a few requests in flight, a deadline per request, conditional
// requests and freshness from the cache, Retry-After honoured, and a bounded number of
// retries with exponential backoff for server errors and malformed JSON.

#include "HttpCache.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <deque>
#include <functional>

class QNetworkReply;

namespace cirrovane::gateway {

struct ApiSettings {
    QUrl base;
    QString userAgent;
    QString cacheFolder;
    int maxInFlight = 4;
    int maxRetries = 2;
    std::chrono::milliseconds timeout{20000};
    std::chrono::milliseconds backoff{1000};        // first retry; doubles each time
    std::chrono::milliseconds maxRetryAfter{60000}; // a longer wait gives up for this pass
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
};

struct ApiReply {
    bool ok = false;
    QJsonDocument json;
    QString error; // "HTTP 404", "timed out after 20 s", "malformed JSON"
};

class ApiClient : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const ApiReply&)>;

    explicit ApiClient(ApiSettings settings, QObject* parent = nullptr);

    // `path` is relative to the base URL: "/stations/KSPI". The callback runs once, later.
    void get(const QString& path, Callback done);

    // Requests sent (retries included) and body bytes read, since construction.
    [[nodiscard]] quint64 requestsSent() const { return m_requests; }
    [[nodiscard]] quint64 bytesRead() const { return m_bytes; }

private:
    struct Job {
        QString url;
        Callback done;
        int attempt = 0;
        // Read from the cache once, when the job is taken; a retry keeps it.
        std::optional<CachedResponse> cached;
    };

    void pump();
    void send(Job job);
    void finish(QNetworkReply* reply, Job job, bool timedOut);
    void retryLater(Job job, std::chrono::milliseconds wait, const QString& why);
    void deliver(const Job& job, ApiReply reply);
    [[nodiscard]] QDateTime freshUntil(const QNetworkReply* reply) const;

    ApiSettings m_settings;
    HttpCache m_cache;
    QNetworkAccessManager m_network;
    std::deque<Job> m_queue;
    int m_inFlight = 0;
    quint64 m_requests = 0;
    quint64 m_bytes = 0;
};

} // namespace cirrovane::gateway
