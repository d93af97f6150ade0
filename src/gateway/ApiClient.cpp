/*
 * Sends GET requests through a queue that keeps at most maxInFlight of them on the network. A
 * still-fresh cached reply is answered without a request; otherwise the request carries the
 * cache's validators. pump takes jobs off the queue, send gives each request a deadline, and
 * finish turns the reply into a delivery, a retry through retryLater or a cache update. Every
 * callback comes from a zero timer, so it never runs inside get.
 */
#include "ApiClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace cirrovane::gateway {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The header holds either seconds or an HTTP date: "120" gives 120000 ms, a date already past
// gives 0, and anything unreadable gives no wait.
std::optional<milliseconds> RetryAfter(const QNetworkReply* reply, const QDateTime& now) {
    const QByteArray value = reply->rawHeader("Retry-After").trimmed();
    if (value.isEmpty())
        return std::nullopt;
    bool isNumber = false;
    const qint64 secs = value.toLongLong(&isNumber);
    if (isNumber)
        return milliseconds(std::max<qint64>(secs, 0) * 1000);
    const QDateTime at = QDateTime::fromString(QString::fromLatin1(value), Qt::RFC2822Date);
    if (!at.isValid())
        return std::nullopt;
    return milliseconds(std::max<qint64>(now.msecsTo(at), 0));
}

// The first directive that decides wins: no-store or no-cache give 0, "max-age=300" gives 300, a
// negative age becomes 0, and an unreadable max-age is passed over; none at all gives no value.
std::optional<qint64> MaxAge(const QByteArray& cacheControl) {
    for (const QByteArray& part : cacheControl.split(',')) {
        const QByteArray d = part.trimmed().toLower();
        if (d == "no-store" || d == "no-cache")
            return 0;
        if (d.startsWith("max-age=")) {
            bool ok = false;
            const qint64 v = d.mid(8).toLongLong(&ok);
            if (ok)
                return std::max<qint64>(v, 0);
        }
    }
    return std::nullopt;
}

} // namespace

ApiClient::ApiClient(ApiSettings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_cache(m_settings.cacheFolder) {
    // Each reply is deleted by the finished handler in send, once finish has read it.
    m_network.setAutoDeleteReplies(false);
}

void ApiClient::get(const QString& path, Callback done) {
    QString base = m_settings.base.toString(QUrl::StripTrailingSlash);
    m_queue.push_back({base + path, std::move(done), 0, std::nullopt});
    pump();
}

void ApiClient::pump() {
    while (m_inFlight < m_settings.maxInFlight && !m_queue.empty()) {
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        // Only a first attempt reads the cache; a retry keeps that entry and so sends the same
        // conditional headers.
        if (job.attempt == 0)
            job.cached = m_cache.find(job.url);
        const auto& cached = job.cached;
        // A fresh entry takes no in-flight slot; a body that does not parse falls through to a
        // real request, still with the entry's validators.
        if (cached && cached->freshUntil.isValid() && m_settings.now() < cached->freshUntil) {
            ApiReply reply;
            QJsonParseError error{};
            reply.json = QJsonDocument::fromJson(cached->body, &error);
            if (error.error == QJsonParseError::NoError) {
                reply.ok = true;
                deliver(job, reply);
                continue;
            }
        }
        send(std::move(job));
    }
}

void ApiClient::send(Job job) {
    QNetworkRequest request{QUrl(job.url)};
    request.setHeader(QNetworkRequest::UserAgentHeader, m_settings.userAgent);
    request.setRawHeader("Accept", "application/geo+json");
    if (const auto& cached = job.cached) {
        if (!cached->etag.isEmpty())
            request.setRawHeader("If-None-Match", cached->etag);
        if (!cached->lastModified.isEmpty())
            request.setRawHeader("If-Modified-Since", cached->lastModified);
    }
    ++m_inFlight;
    ++m_requests;
    QNetworkReply* reply = m_network.get(request);
    // Shared by both lambdas, so finish can tell an abort by the deadline from any other network
    // error.
    auto timedOut = std::make_shared<bool>(false);
    // Parented to the reply, so the timer is removed along with it.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    deadline->start(m_settings.timeout);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, job = std::move(job), timedOut]() mutable {
                --m_inFlight;
                finish(reply, std::move(job), *timedOut);
                reply->deleteLater();
                pump();
            });
}

void ApiClient::finish(QNetworkReply* reply, Job job, bool timedOut) {
    if (timedOut) {
        const auto secs = std::chrono::duration<double>(m_settings.timeout).count();
        return deliver(job, {false, {}, QStringLiteral("timed out after %1 s").arg(secs)});
    }
    const QByteArray body = reply->readAll();
    m_bytes += static_cast<quint64>(body.size());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Doubles with each attempt: from 1000 ms, 1000 after the first failure, 2000 after the
    // second.
    const milliseconds backoff = m_settings.backoff * (1 << job.attempt);

    if (status == 429 || status == 503) {
        // The longer of Retry-After and the backoff; "Retry-After: 120" against a 60000 ms limit
        // fails with "asked to wait 120 s".
        const milliseconds wait =
            std::max(RetryAfter(reply, m_settings.now()).value_or(milliseconds(0)), backoff);
        if (wait > m_settings.maxRetryAfter)
            return deliver(job, {false,
                                 {},
                                 QStringLiteral("HTTP %1, asked to wait %2 s")
                                     .arg(status)
                                     .arg(wait.count() / 1000)});
        return retryLater(std::move(job), wait, QStringLiteral("HTTP %1").arg(status));
    }
    if (status >= 500)
        return retryLater(std::move(job), backoff, QStringLiteral("HTTP %1").arg(status));
    // Status 0 means no HTTP reply arrived, so the network's message is given; a 4xx is reported
    // by its code and never retried.
    if (status == 0 || reply->error() != QNetworkReply::NoError) {
        if (status == 0)
            return deliver(job, {false, {}, reply->errorString()});
        return deliver(job, {false, {}, QStringLiteral("HTTP %1").arg(status)});
    }

    QByteArray json = body;
    if (status == 304) {
        if (!job.cached)
            return deliver(job, {false, {}, QStringLiteral("HTTP 304 without a cached body")});
        json = job.cached->body;
    }
    ApiReply out;
    QJsonParseError error{};
    out.json = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || out.json.isNull())
        return retryLater(std::move(job), backoff, QStringLiteral("malformed JSON"));
    out.ok = true;

    // A 304 keeps the stored body and validators and replaces only the freshness.
    CachedResponse entry = status == 304 ? *job.cached : CachedResponse{};
    const QDateTime fresh = freshUntil(reply);
    // A 304 that grants no new freshness leaves the entry as it is: no write per revalidation.
    const bool changed = status != 304 || fresh != entry.freshUntil;
    if (status != 304) {
        entry.body = body;
        entry.etag = reply->rawHeader("ETag");
        entry.lastModified = reply->rawHeader("Last-Modified");
    }
    entry.freshUntil = fresh;
    // An entry with no validator and no freshness could neither be revalidated nor served, so it
    // is not stored.
    if (changed &&
        (!entry.etag.isEmpty() || !entry.lastModified.isEmpty() || entry.freshUntil.isValid()))
        m_cache.store(job.url, entry);
    deliver(job, std::move(out));
}

QDateTime ApiClient::freshUntil(const QNetworkReply* reply) const {
    const QDateTime now = m_settings.now();
    if (const auto maxAge = MaxAge(reply->rawHeader("Cache-Control"))) {
        const qint64 age = reply->rawHeader("Age").toLongLong();
        // max-age=300 with Age: 120 leaves 180 s of freshness from now; an Age of 300 or more
        // leaves none.
        return *maxAge > age ? now.addSecs(*maxAge - age) : QDateTime();
    }
    const QDateTime expires =
        QDateTime::fromString(QString::fromLatin1(reply->rawHeader("Expires")), Qt::RFC2822Date);
    const QDateTime date =
        QDateTime::fromString(QString::fromLatin1(reply->rawHeader("Date")), Qt::RFC2822Date);
    if (expires.isValid() && date.isValid() && expires > date)
        return now.addMSecs(date.msecsTo(expires)); // measured on the server's clock
    return {};
}

void ApiClient::retryLater(Job job, milliseconds wait, const QString& why) {
    // With maxRetries 2 a job is tried at most three times, ending with, say, "HTTP 500 after 3
    // tries".
    if (job.attempt >= m_settings.maxRetries)
        return deliver(
            job, {false, {}, QStringLiteral("%1 after %2 tries").arg(why).arg(job.attempt + 1)});
    ++job.attempt;
    // The retry rejoins the queue, so maxInFlight bounds it too.
    QTimer::singleShot(wait, this, [this, job = std::move(job)]() mutable {
        m_queue.push_back(std::move(job));
        pump();
    });
}

void ApiClient::deliver(const Job& job, ApiReply reply) {
    // The callback is copied because the job may be gone when the timer fires.
    QTimer::singleShot(0, this, [done = job.done, reply = std::move(reply)] { done(reply); });
}

} // namespace cirrovane::gateway
