#include "ApiClient.h"

#include "GatewayLog.h"
#include "HttpDate.h"
#include "OwnedFiles.h"
#include "ReplyCache.h"

#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace cirrovane::gateway {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// What Qt may hold of a body the client has not taken yet; the client takes each piece as
// it comes, so a body never sits in memory twice.
constexpr qint64 kReadBuffer = 256 * 1024;

// What Retry-After asks for: seconds, or an HTTP date counted from the reply's own Date
// (from the clock when it has none), so a server whose clock is off asks for what it means.
std::optional<seconds> RetryAfter(const QNetworkReply* reply, const QDateTime& now) {
    const QByteArray value = reply->rawHeader("Retry-After").trimmed();
    if (value.isEmpty())
        return std::nullopt;
    if (const auto delay = ReadDelaySeconds(value))
        return delay;
    const auto at = ReadHttpDate(value, now);
    if (!at)
        return std::nullopt;
    const QDateTime sent = ReadHttpDate(reply->rawHeader("Date").trimmed(), now).value_or(now);
    return seconds(std::clamp<qint64>(sent.secsTo(*at), 0, kLongestDelay.count()));
}

QString WaitText(seconds wait) {
    if (wait > std::chrono::hours(24))
        return QStringLiteral("more than a day");
    return QStringLiteral("%1 s").arg(wait.count());
}

} // namespace

// A reply on its way in: the body taken so far, and why the client stopped it, if it did.
struct ApiClient::Receiving {
    QByteArray body;
    Stop stoppedBy = Stop::None;
};

ApiClient::ApiClient(ApiSettings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)) {
    m_network.setAutoDeleteReplies(false);
}

void ApiClient::openCache() {
    const QString folder = m_settings.cacheRoot + QLatin1Char('/') + m_settings.cacheFolder;
    QString problem = MakeOwnedFolder(m_settings.cacheRoot, m_settings.cacheFolder);
    if (problem.isEmpty() && !QFileInfo(folder).isWritable())
        problem = folder + QStringLiteral(" cannot be written");
    if (problem.isEmpty() && !ReplyCache::Sweep(folder, m_settings.limits.maxBody))
        problem = QStringLiteral("cannot remove what does not belong in ") + folder;
    if (!problem.isEmpty()) {
        m_network.setCache(nullptr);
        m_cache = nullptr;
        if (problem != m_cacheProblem)
            qCWarning(lcGateway).noquote()
                << "no reply cache:" << problem << "- every request asks for the whole reply";
        m_cacheProblem = problem;
        return;
    }
    m_cacheProblem.clear();
    // A new cache each pass lays its folders out again after the sweep.
    m_cache = new ReplyCache(m_settings.limits.maxBody, m_settings.limits.maxFresh);
    m_cache->setCacheDirectory(folder);
    m_network.setCache(m_cache);
}

QUrl ApiClient::urlOf(const QString& path) const {
    return QUrl(m_settings.base.toString(QUrl::StripTrailingSlash) + path);
}

void ApiClient::get(const QString& path, Callback done, Freshness freshness, Lane lane) {
    Job job{urlOf(path), std::move(done), 0, freshness, lane};
    if (lane == Lane::Alerts) {
        // Before every Normal job, after the Alerts jobs queued before it.
        const auto at = std::find_if(m_queue.begin(), m_queue.end(),
                                     [](const Job& queued) { return queued.lane == Lane::Normal; });
        m_queue.insert(at, std::move(job));
    } else {
        m_queue.push_back(std::move(job));
    }
    pump();
}

std::optional<QJsonDocument> ApiClient::stored(const QString& path) const {
    if (!m_cache)
        return std::nullopt;
    const std::unique_ptr<QIODevice> body(m_cache->data(urlOf(path)));
    if (!body)
        return std::nullopt;
    QJsonParseError parse{};
    QJsonDocument json = QJsonDocument::fromJson(body->read(m_settings.limits.maxBody + 1), &parse);
    if (parse.error != QJsonParseError::NoError || json.isNull())
        return std::nullopt;
    return json;
}

void ApiClient::pump() {
    const int places = m_settings.limits.maxInFlight;
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        int& inFlight = it->lane == Lane::Alerts ? m_inFlightAlerts : m_inFlight;
        if (inFlight >= places) {
            ++it;
            continue;
        }
        Job job = std::move(*it);
        it = m_queue.erase(it);
        ++inFlight;
        send(std::move(job));
    }
}

bool ApiClient::answerFromCache(const Job& job) {
    if (job.freshness == Freshness::AskAgain || !m_cache || !m_cache->isFresh(job.url))
        return false;
    const std::unique_ptr<QIODevice> stored(m_cache->data(job.url));
    if (!stored)
        return false;
    const QByteArray body = stored->read(m_settings.limits.maxBody + 1);
    QJsonParseError parse{};
    const QJsonDocument json = QJsonDocument::fromJson(body, &parse);
    if (body.size() > m_settings.limits.maxBody || parse.error != QJsonParseError::NoError ||
        json.isNull()) {
        // Asked for afresh, as a malformed reply is.
        m_cache->remove(job.url);
        return false;
    }
    qCDebug(lcGateway).noquote() << "GET" << job.url.toString() << "200 from the cache,"
                                 << body.size() << "bytes";
    deliver(job, {ApiError::None, json, {}, {}});
    return true;
}

void ApiClient::send(Job job) {
    if (answerFromCache(job)) {
        --(job.lane == Lane::Alerts ? m_inFlightAlerts : m_inFlight);
        return;
    }
    const ApiLimits& limits = m_settings.limits;
    QNetworkRequest request(job.url);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_settings.userAgent);
    request.setRawHeader("Accept", "application/geo+json");
    // A redirect elsewhere would carry the contact address there: Qt ends the reply instead.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.maxRedirects);
    QNetworkReply* reply = m_network.get(request);
    reply->setReadBufferSize(kReadBuffer);
    // Counted once the request is on the wire: a fresh cache entry answers without one.
    connect(
        reply, &QNetworkReply::requestSent, this, [this] { ++m_requests; },
        Qt::SingleShotConnection);
    auto received = std::make_shared<Receiving>();
    auto stop = [reply, received](Stop why) {
        if (received->stoppedBy == Stop::None) {
            received->stoppedBy = why;
            reply->abort();
        }
    };
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [stop] { stop(Stop::Deadline); });
    deadline->start(limits.timeout);
    // Qt drops Content-Length from a compressed reply: its body is bounded as it comes.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stop, max = limits.maxBody] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > max)
            stop(Stop::TooLarge);
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, received, stop, max = limits.maxBody] {
        received->body += reply->read(max + 1 - received->body.size());
        if (received->body.size() > max)
            stop(Stop::TooLarge);
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, job = std::move(job), received]() mutable {
                --(job.lane == Lane::Alerts ? m_inFlightAlerts : m_inFlight);
                finish(reply, std::move(job), *received);
                reply->deleteLater();
                pump();
            });
}

void ApiClient::finish(QNetworkReply* reply, Job job, Receiving& received) {
    const ApiLimits& limits = m_settings.limits;
    ReplyFacts facts;
    facts.error = reply->error();
    facts.errorText = reply->errorString();
    facts.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    facts.compressed = reply->hasRawHeader("Content-Encoding");
    const QByteArray location = reply->rawHeader("Location");
    if (!location.isEmpty())
        facts.redirectTo = reply->url()
                               .resolved(QUrl::fromEncoded(location))
                               .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath |
                                         QUrl::RemoveQuery | QUrl::RemoveFragment)
                               .toString();
    const bool fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    QJsonDocument json;
    if (received.stoppedBy == Stop::None) {
        QByteArray& body = received.body;
        body += reply->read(limits.maxBody + 1 - body.size());
        if (!fromCache)
            m_bytes += static_cast<quint64>(body.size());
        if (body.size() > limits.maxBody) {
            received.stoppedBy = Stop::TooLarge;
        } else {
            QJsonParseError parse{};
            json = QJsonDocument::fromJson(body, &parse);
            facts.bodyIsJson = parse.error == QJsonParseError::NoError && !json.isNull();
        }
        qCDebug(lcGateway).noquote()
            << "GET" << job.url.toString() << facts.httpStatus
            << (fromCache ? "from the cache," : "from the service,") << body.size() << "bytes";
    }
    facts.stoppedBy = received.stoppedBy;
    const ApiError error = ClassifyReply(facts);
    if (error == ApiError::None)
        return deliver(job, {error, std::move(json), {}, {}});
    // Its retry then asks without validators, so a stored body that no longer parses heals.
    if (error == ApiError::Malformed && m_cache && !m_cache->remove(job.url) &&
        m_cache->metaData(job.url).isValid())
        qCWarning(lcGateway).noquote()
            << "cannot drop the unreadable cache entry of" << job.url.toString();

    const QString why = DescribeError(error, facts, limits.bounds());
    const RetryRule rule = RetryRuleFor(error);
    if (!rule.retry)
        return deliver(job, {error, {}, why, {}});
    milliseconds wait = limits.backoff * (1 << job.attempt);
    const std::optional<seconds> asked =
        rule.honourRetryAfter ? RetryAfter(reply, m_settings.now()) : std::nullopt;
    if (asked) {
        if (*asked > limits.maxRetryAfter || job.lane == Lane::Alerts)
            return deliver(job, {error,
                                 {},
                                 QStringLiteral("%1, asked to wait %2").arg(why, WaitText(*asked)),
                                 asked});
        wait = std::max<milliseconds>(*asked, wait);
    }
    retryLater(std::move(job), wait, error, why, asked);
}

void ApiClient::retryLater(Job job, milliseconds wait, ApiError error, const QString& why,
                           std::optional<seconds> asked) {
    if (job.lane == Lane::Alerts)
        return deliver(job, {error, {}, why, asked});
    if (job.attempt >= m_settings.limits.maxRetries)
        return deliver(
            job,
            {error, {}, QStringLiteral("%1 after %2 tries").arg(why).arg(job.attempt + 1), asked});
    qCInfo(lcGateway).noquote() << "GET" << job.url.toString() << "failed:" << why
                                << "- trying again in" << wait.count() << "ms";
    ++job.attempt;
    ++m_retrying;
    QTimer::singleShot(wait, this, [this, job = std::move(job)]() mutable {
        --m_retrying;
        m_queue.push_back(std::move(job));
        pump();
    });
}

void ApiClient::deliver(const Job& job, ApiReply reply) {
    QTimer::singleShot(0, this, [done = job.done, reply = std::move(reply)] { done(reply); });
}

} // namespace cirrovane::gateway
