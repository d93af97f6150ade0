#include "ApiClient.h"

#include "GatewayLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace cirrovane::gateway {

namespace {

using std::chrono::milliseconds;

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

// Qt's disk cache keeps its entries in subfolders of its own. Files at the top of the folder
// are entries of the gateway's earlier cache, and a file in "prepared" an hour old was left
// by a run killed while a body came in: neither is ever read again.
void SweepCacheFolder(const QString& folder) {
    QDir top(folder);
    bool swept = true;
    for (const QFileInfo& f : top.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        swept = QFile::remove(f.filePath()) && swept;
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-3600);
    QDirIterator prepared(top.filePath(QStringLiteral("prepared")), QDir::Files);
    while (prepared.hasNext()) {
        const QFileInfo f(prepared.next());
        if (f.lastModified() < stale)
            swept = QFile::remove(f.filePath()) && swept;
    }
    if (!swept)
        qCWarning(lcGateway).noquote()
            << "cannot remove old files from the reply cache folder" << folder;
}

} // namespace

ApiClient::ApiClient(ApiSettings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)) {
    m_network.setAutoDeleteReplies(false);
    if (QDir().mkpath(m_settings.cacheFolder)) {
        SweepCacheFolder(m_settings.cacheFolder);
    } else {
        qCWarning(lcGateway).noquote()
            << "cannot make the reply cache folder" << m_settings.cacheFolder
            << "- every request asks for the whole reply";
    }
    m_cache = new QNetworkDiskCache;
    m_cache->setCacheDirectory(m_settings.cacheFolder);
    m_network.setCache(m_cache);
}

void ApiClient::get(const QString& path, Callback done) {
    const QString base = m_settings.base.toString(QUrl::StripTrailingSlash);
    m_queue.push_back({QUrl(base + path), std::move(done), 0});
    pump();
}

void ApiClient::pump() {
    while (m_inFlight < m_settings.limits.maxInFlight && !m_queue.empty()) {
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        send(std::move(job));
    }
}

void ApiClient::send(Job job) {
    QNetworkRequest request(job.url);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_settings.userAgent);
    request.setRawHeader("Accept", "application/geo+json");
    ++m_inFlight;
    QNetworkReply* reply = m_network.get(request);
    // Counted once the request is on the wire: a fresh cache entry answers without one.
    connect(
        reply, &QNetworkReply::requestSent, this, [this] { ++m_requests; },
        Qt::SingleShotConnection);
    auto timedOut = std::make_shared<bool>(false);
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    deadline->start(m_settings.limits.timeout);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, job = std::move(job), timedOut]() mutable {
                --m_inFlight;
                finish(reply, std::move(job), *timedOut);
                reply->deleteLater();
                pump();
            });
}

void ApiClient::finish(QNetworkReply* reply, Job job, bool timedOut) {
    ReplyFacts facts;
    facts.timedOut = timedOut;
    facts.error = reply->error();
    facts.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    QJsonDocument json;
    if (!timedOut) {
        const QByteArray body = reply->readAll();
        if (!fromCache)
            m_bytes += static_cast<quint64>(body.size());
        QJsonParseError parse{};
        json = QJsonDocument::fromJson(body, &parse);
        facts.bodyIsJson = parse.error == QJsonParseError::NoError && !json.isNull();
        qCDebug(lcGateway).noquote()
            << "GET" << job.url.toString() << facts.httpStatus
            << (fromCache ? "from the cache," : "from the service,") << body.size() << "bytes";
    }
    const ApiError error = ClassifyReply(facts);
    if (error == ApiError::None)
        return deliver(job, {error, std::move(json), {}});
    // Its retry then asks without validators, so a stored body that no longer parses heals.
    if (error == ApiError::Malformed && !m_cache->remove(job.url) &&
        m_cache->metaData(job.url).isValid())
        qCWarning(lcGateway).noquote()
            << "cannot drop the unreadable cache entry of" << job.url.toString();

    const QString why =
        DescribeError(error, facts.httpStatus, m_settings.limits.timeout, reply->errorString());
    const RetryRule rule = RetryRuleFor(error);
    if (!rule.retry)
        return deliver(job, {error, {}, why});
    milliseconds wait = m_settings.limits.backoff * (1 << job.attempt);
    if (rule.honourRetryAfter) {
        wait = std::max(RetryAfter(reply, m_settings.now()).value_or(milliseconds(0)), wait);
        if (wait > m_settings.limits.maxRetryAfter)
            return deliver(
                job, {error,
                      {},
                      QStringLiteral("%1, asked to wait %2 s").arg(why).arg(wait.count() / 1000)});
    }
    retryLater(std::move(job), wait, error, why);
}

void ApiClient::retryLater(Job job, milliseconds wait, ApiError error, const QString& why) {
    if (job.attempt >= m_settings.limits.maxRetries)
        return deliver(
            job, {error, {}, QStringLiteral("%1 after %2 tries").arg(why).arg(job.attempt + 1)});
    qCInfo(lcGateway).noquote() << "GET" << job.url.toString() << "failed:" << why
                                << "- trying again in" << wait.count() << "ms";
    ++job.attempt;
    QTimer::singleShot(wait, this, [this, job = std::move(job)]() mutable {
        m_queue.push_back(std::move(job));
        pump();
    });
}

void ApiClient::deliver(const Job& job, ApiReply reply) {
    QTimer::singleShot(0, this, [done = job.done, reply = std::move(reply)] { done(reply); });
}

} // namespace cirrovane::gateway
