#pragma once
// GET requests to the weather API as a good citizen of a free service: a User-Agent with a
// contact address, at most a few requests in flight, a deadline per request, Retry-After
// honoured, and a bounded number of retries with exponential backoff (ApiError.h says which
// endings are retried).
//
// Replies are cached by Qt's QNetworkDiskCache in the folder given, never in HOME, so a fresh
// account or container keeps working. Qt sends the stored ETag and Last-Modified, answers
// from the cache while an entry is fresh (max-age or Expires), and hands a 304 over as the
// stored 200 with SourceIsFromCacheAttribute set; such replies add nothing to bytesRead().
// A body that does not parse is dropped from the cache, so its retry asks afresh.

#include "ApiError.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <deque>
#include <functional>

class QNetworkDiskCache;

namespace cirrovane::gateway {

struct ApiLimits {
    int maxInFlight = 4;
    int maxRetries = 2;
    std::chrono::milliseconds timeout{20000};
    std::chrono::milliseconds backoff{1000};        // first retry; doubles each time
    std::chrono::milliseconds maxRetryAfter{60000}; // a longer wait gives up for this pass
};

struct ApiSettings {
    QUrl base;
    QString userAgent;
    QString cacheFolder;
    ApiLimits limits;
    // Reads Retry-After dates; the cache's freshness follows the system clock, as Qt keeps it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
};

struct ApiReply {
    ApiError error = ApiError::None;
    QJsonDocument json;
    QString reason; // empty when ok: "HTTP 404", "timed out after 20 s", "malformed JSON"

    [[nodiscard]] bool ok() const { return error == ApiError::None; }
};

class ApiClient : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const ApiReply&)>;

    explicit ApiClient(ApiSettings settings, QObject* parent = nullptr);

    // `path` is relative to the base URL: "/stations/KSPI". The callback runs once, later.
    void get(const QString& path, Callback done);

    // Requests that went out to the service (retries included; answers from a fresh cache
    // entry are not requests) and body bytes it sent, since construction.
    [[nodiscard]] quint64 requestsSent() const { return m_requests; }
    [[nodiscard]] quint64 bytesRead() const { return m_bytes; }

private:
    struct Job {
        QUrl url;
        Callback done;
        int attempt = 0;
    };

    void pump();
    void send(Job job);
    void finish(QNetworkReply* reply, Job job, bool timedOut);
    void retryLater(Job job, std::chrono::milliseconds wait, ApiError error, const QString& why);
    void deliver(const Job& job, ApiReply reply);

    ApiSettings m_settings;
    QNetworkAccessManager m_network;
    QNetworkDiskCache* m_cache = nullptr; // owned by m_network
    std::deque<Job> m_queue;
    int m_inFlight = 0;
    quint64 m_requests = 0;
    quint64 m_bytes = 0;
};

} // namespace cirrovane::gateway
