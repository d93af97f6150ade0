#pragma once
// GET requests to the weather API as a good citizen of a free service: a User-Agent with a
// contact address, at most a few requests in flight, a deadline per request, Retry-After
// honoured, and a bounded number of retries with exponential backoff (ApiError.h says which
// endings are retried).
//
// Whatever the other end sends, a request ends bounded: a body over the bound is refused as
// soon as it is announced or grows past it (never read whole into memory), a redirect is
// followed only on the API's own scheme, host and port (so the contact address goes nowhere
// else) and only a few times, and a Retry-After wait is read as seconds or an HTTP date and
// bounded.
//
// Replies are cached in a ReplyCache in the folder given, never in HOME, so a fresh account
// or container keeps working. Qt sends the stored ETag and Last-Modified, the client answers
// from the cache while an entry is fresh, and Qt hands a 304 over as the stored 200 with
// SourceIsFromCacheAttribute set; such replies add nothing to bytesRead(). A body that does
// not parse is dropped from the cache, so its retry asks afresh.

#include "ApiError.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>

namespace cirrovane::gateway {

class ReplyCache;

struct ApiLimits {
    int maxInFlight = 4;
    int maxRetries = 2;
    std::chrono::milliseconds timeout{20000};
    std::chrono::milliseconds backoff{1000};        // first retry; doubles each time
    std::chrono::milliseconds maxRetryAfter{60000}; // a longer wait gives up for this pass
    qint64 maxBody = 8 * 1024 * 1024;               // a longer body is refused
    int maxRedirects = 5;
    std::chrono::seconds maxFresh{3600}; // the longest a cached reply is served unasked

    [[nodiscard]] ReplyBounds bounds() const { return {timeout, maxBody, maxRedirects}; }
};

struct ApiSettings {
    QUrl base;
    QString userAgent;
    // The cache lives in cacheRoot/cacheFolder; no folder below cacheRoot may be a link.
    QString cacheRoot;
    QString cacheFolder;
    ApiLimits limits;
    // Reads Retry-After dates; the cache's freshness follows the system clock, as Qt keeps it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
};

struct ApiReply {
    ApiError error = ApiError::None;
    QJsonDocument json;
    QString reason; // empty when ok: "HTTP 404", "timed out after 20 s", "malformed JSON"
    // What the service's Retry-After asked of the failed request's last reply, however long.
    std::optional<std::chrono::seconds> retryAfter;

    [[nodiscard]] bool ok() const { return error == ApiError::None; }
};

class ApiClient : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const ApiReply&)>;

    explicit ApiClient(ApiSettings settings, QObject* parent = nullptr);

    // Before a pass: makes or checks the cache folder and sweeps it. A folder that cannot be
    // made or written, or is a link, leaves the pass without a cache: every request asks for
    // the whole reply. Such a problem is logged once, not every pass.
    void openCache();

    // Whether a fresh cache entry answers, or the service is asked all the same (with the
    // entry's validators, so an unchanged reply costs a 304).
    enum class Freshness { AsStored, AskAgain };

    // Which requests wait for which. An Alerts request waits for no other: it goes before
    // every queued Normal one and has in-flight places of its own, so a pass's slow replies
    // never hold a warning back. It is never retried by the client: the caller keeps the
    // schedule of its list (AlertFeed.h) and what Retry-After asked.
    enum class Lane { Normal, Alerts };

    // `path` is relative to the base URL: "/stations/KSPI". The callback runs once, later.
    void get(const QString& path, Callback done, Freshness freshness = Freshness::AsStored,
             Lane lane = Lane::Normal);

    // The reply to `path` the cache holds, fresh or not, when it reads as JSON: the last good
    // one, for a part the service fails to give now.
    [[nodiscard]] std::optional<QJsonDocument> stored(const QString& path) const;

    // True while a request is queued, in flight or waiting to be tried again.
    [[nodiscard]] bool busy() const {
        return !m_queue.empty() || m_inFlight > 0 || m_inFlightAlerts > 0 || m_retrying > 0;
    }

    // Requests that went out to the service (retries included; answers from a fresh cache
    // entry are not requests) and body bytes it sent, since construction.
    [[nodiscard]] quint64 requestsSent() const { return m_requests; }
    [[nodiscard]] quint64 bytesRead() const { return m_bytes; }

private:
    struct Job {
        QUrl url;
        Callback done;
        int attempt = 0;
        Freshness freshness = Freshness::AsStored;
        Lane lane = Lane::Normal;
    };
    struct Receiving;

    void pump();
    // A fresh cache entry answers without a request (ReplyCache.h says why Qt is not left to).
    bool answerFromCache(const Job& job);
    void send(Job job);
    void finish(QNetworkReply* reply, Job job, Receiving& received);
    void retryLater(Job job, std::chrono::milliseconds wait, ApiError error, const QString& why,
                    std::optional<std::chrono::seconds> asked);
    [[nodiscard]] QUrl urlOf(const QString& path) const;
    void deliver(const Job& job, ApiReply reply);

    ApiSettings m_settings;
    QNetworkAccessManager m_network;
    ReplyCache* m_cache = nullptr; // owned by m_network
    QString m_cacheProblem;        // the last one logged
    std::deque<Job> m_queue;
    int m_inFlight = 0;       // Normal requests
    int m_inFlightAlerts = 0; // Alerts requests, with as many places again
    int m_retrying = 0;       // requests waiting for their next try
    quint64 m_requests = 0;
    quint64 m_bytes = 0;
};

} // namespace cirrovane::gateway
