#include "ReportFile.h"

#include <QFile>
#include <QSaveFile>

namespace cirrovane::gateway {

WriteResult WriteReportFile(const QString& path, const std::string& text) {
    const QByteArray bytes =
        QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return WriteResult::Unchanged;
    old.close();

    // QSaveFile writes beside the report, syncs and renames into place; an uncommitted file
    // is discarded.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return WriteResult::Failed;
    // Readable by a Gopher server running as another user, whatever the umask.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ReadGroup | QFileDevice::ReadOther))
        return WriteResult::Failed;
    return file.commit() ? WriteResult::Written : WriteResult::Failed;
}

} // namespace cirrovane::gateway
