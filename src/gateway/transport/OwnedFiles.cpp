#include "OwnedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cirrovane::gateway {

namespace {

QString Errno(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

OwnedWrite Failure(const QString& path, const QString& why) {
    return {QStringLiteral("cannot write %1: %2").arg(path, why)};
}

// ENOSPC is the one error Qt reports as a resource error when writing a file.
OwnedWrite FailedWrite(const QString& path, const QFileDevice& file) {
    if (file.error() == QFileDevice::ResourceError)
        return {QStringLiteral("disk full")};
    return Failure(path, file.errorString());
}

mode_t ModeBits(QFileDevice::Permissions mode) {
    mode_t bits = 0;
    const std::pair<QFileDevice::Permission, mode_t> table[] = {
        {QFileDevice::ReadOwner, S_IRUSR},  {QFileDevice::WriteOwner, S_IWUSR},
        {QFileDevice::ExeOwner, S_IXUSR},   {QFileDevice::ReadGroup, S_IRGRP},
        {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH},  {QFileDevice::WriteOther, S_IWOTH},
        {QFileDevice::ExeOther, S_IXOTH}};
    for (const auto& [flag, bit] : table) {
        if (mode.testFlag(flag))
            bits |= bit;
    }
    return bits;
}

} // namespace

OwnedRead ReadOwnedFile(const QString& path, qint64 maxBytes) {
    // No link followed, and no wait on a FIFO planted in the file's place.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return {};
        if (error == ELOOP)
            return {std::nullopt, path + QStringLiteral(" is a symbolic link")};
        return {std::nullopt, QStringLiteral("cannot read %1: %2").arg(path, Errno(error))};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {std::nullopt, QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return {std::nullopt, path + QStringLiteral(" is not a regular file")};
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return {std::nullopt, QStringLiteral("%1 is over %2 bytes").arg(path).arg(maxBytes)};
    return {std::move(bytes), {}};
}

OwnedWrite WriteOwnedFile(const QString& path, const QByteArray& bytes,
                          QFileDevice::Permissions mode) {
    const QFileInfo target(path);
    if (target.isSymLink())
        return Failure(path, QStringLiteral("it is a symbolic link"));
    if (target.exists() && !target.isFile())
        return Failure(path, QStringLiteral("it is not a regular file"));
    // QSaveFile would do the rest, but it follows a link at `path` and replaces its target,
    // and in Qt 6.4 its commit() succeeds after a buffered write failed, leaving an empty
    // file. The temporary file is made exclusively, so never through a link either.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return FailedWrite(path, file);
    if (file.write(bytes) != bytes.size() || !file.flush())
        return FailedWrite(path, file);
    // On the open file: a name can be swapped for a link, a descriptor cannot.
    if (::fchmod(file.handle(), ModeBits(mode)) != 0)
        return Failure(path, Errno(errno));
    if (::fsync(file.handle()) != 0) {
        const int error = errno;
        return error == ENOSPC ? OwnedWrite{QStringLiteral("disk full")}
                               : Failure(path, Errno(error));
    }
    // rename() replaces whatever is at `path`, a link planted since the check included,
    // without following it.
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0)
        return Failure(path, Errno(errno));
    file.setAutoRemove(false);
    return {};
}

QString MakeOwnedFolder(const QString& root, const QString& relative) {
    auto make = [](const QString& path) {
        constexpr QFileDevice::Permissions kReadableFolder =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
            QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
            QFileDevice::ExeOther;
        if (!QDir().mkpath(path))
            return QStringLiteral("cannot make the folder ") + path;
        if (!QFile::setPermissions(path, kReadableFolder))
            return QStringLiteral("cannot set the mode of ") + path;
        return QString();
    };
    // The root is the operator's choice, a link or not.
    if (!QFileInfo::exists(root)) {
        if (QString problem = make(root); !problem.isEmpty())
            return problem;
    }
    QString path = root;
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        const QFileInfo folder(path);
        if (folder.isSymLink())
            return path + QStringLiteral(" is a symbolic link");
        if (!folder.exists()) {
            if (QString problem = make(path); !problem.isEmpty())
                return problem;
        } else if (!folder.isDir()) {
            return path + QStringLiteral(" is not a folder");
        }
    }
    return {};
}

} // namespace cirrovane::gateway
