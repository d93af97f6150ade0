/*
 * Keeps one file per URL under the folder, named by the hex SHA-1 of the URL. find reads back the
 * fields in the order store wrote them, and treats an entry it cannot read whole, of another
 * format or for another URL as absent.
 */
#include "HttpCache.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace cirrovane::gateway {

namespace {
// Written first in every entry, and find returns no entry that holds another value.
constexpr quint32 kFormat = 1;
}

HttpCache::HttpCache(QString folder) : m_folder(std::move(folder)) {}

QString HttpCache::pathFor(const QString& url) const {
    const QByteArray hash = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1);
    return m_folder + QLatin1Char('/') + QString::fromLatin1(hash.toHex());
}

std::optional<CachedResponse> HttpCache::find(const QString& url) const {
    QFile file(pathFor(url));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(&file);
    quint32 format = 0;
    QString storedUrl;
    CachedResponse r;
    in >> format >> storedUrl >> r.etag >> r.lastModified >> r.freshUntil >> r.body;
    // Comparing the stored URL keeps two URLs with the same hash from answering for each other.
    if (in.status() != QDataStream::Ok || format != kFormat || storedUrl != url)
        return std::nullopt;
    return r;
}

bool HttpCache::store(const QString& url, const CachedResponse& r) const {
    if (!QDir().mkpath(m_folder))
        return false;
    QSaveFile file(pathFor(url));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out << kFormat << url << r.etag << r.lastModified << r.freshUntil << r.body;
    return out.status() == QDataStream::Ok && file.commit();
}

} // namespace cirrovane::gateway
