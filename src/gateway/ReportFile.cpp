#include "ReportFile.h"

#include <QFile>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cirrovane::gateway {

namespace {

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

WriteResult WriteReportFile(const QString& path, const std::string& text) {
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) &&
        old.readAll() == QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())))
        return WriteResult::Unchanged;
    old.close();

    const QByteArray target = QFile::encodeName(path);
    QByteArray temp = target + ".tmp.XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return WriteResult::Failed;
    const bool ok = WriteAll(fd, text) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed || std::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

} // namespace cirrovane::gateway
