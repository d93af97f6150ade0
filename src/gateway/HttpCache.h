#pragma once
// The gateway's HTTP cache on disk: for each URL its validators (ETag, Last-Modified), how
// long it stays fresh, and the body needed to answer a 304. Lives under the output folder,
// never in HOME, so a fresh account or container keeps working.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace cirrovane::gateway {

struct CachedResponse {
    QByteArray etag;
    QByteArray lastModified;
    QDateTime freshUntil; // invalid: must be revalidated
    QByteArray body;
};

class HttpCache {
public:
    explicit HttpCache(QString folder);

    [[nodiscard]] std::optional<CachedResponse> find(const QString& url) const;
    // Written to a temporary file and renamed, so a kill leaves the old entry or the new.
    bool store(const QString& url, const CachedResponse& response) const;

private:
    [[nodiscard]] QString pathFor(const QString& url) const;

    QString m_folder;
};

} // namespace cirrovane::gateway
