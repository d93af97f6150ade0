#pragma once
// The API's replies kept between passes: Qt's disk cache, with how long a reply stays fresh
// read by the gateway's own rules, and its folder swept of what the gateway never put there.
//
// A reply is fresh for its Cache-Control max-age, else for its Expires less its Date (the
// three HTTP date forms read alike, an unreadable Expires as already past), at most
// `maxFresh`: a server that asks for a year is asked again within the bound. A reply without
// either is never fresh: it is asked for again with its validators.

#include <QNetworkDiskCache>
#include <chrono>

namespace cirrovane::gateway {

class ReplyCache : public QNetworkDiskCache {
    Q_OBJECT
public:
    // Bodies over `maxBody` are not kept.
    ReplyCache(qint64 maxBody, std::chrono::seconds maxFresh, QObject* parent = nullptr);

    QIODevice* prepare(const QNetworkCacheMetaData& metaData) override;

    // Removes from `folder` what would only be read wrong or never read again: links, devices
    // and other non-regular files, entries larger than any this cache keeps, files at the top
    // (entries of the gateway's earlier cache) and, in "prepared", files an hour old (left by
    // a run killed while a body came in; a younger one may be another gateway's). False when
    // something could not be removed.
    static bool Sweep(const QString& folder, qint64 maxBody);

private:
    qint64 m_maxBody;
    std::chrono::seconds m_maxFresh;
};

} // namespace cirrovane::gateway
