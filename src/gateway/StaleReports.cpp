#include "StaleReports.h"

#include "OwnedFiles.h"
#include "ReportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace cirrovane::gateway {

namespace {

// A few hundred codes of a few letters each.
constexpr qint64 kLargestList = 64 * 1024;

// A code as the city list has them: nothing that could name a path outside the folder.
bool PlainCode(const QString& code) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9]{1,16}$"));
    return pattern.match(code).hasMatch();
}

QStringList ReadList(const QByteArray& bytes) {
    QStringList codes;
    for (const QByteArray& line : bytes.split('\n')) {
        const QString code = QString::fromLatin1(line.trimmed());
        if (PlainCode(code))
            codes << code;
    }
    return codes;
}

enum class Removal { Removed, Absent, NotTheGateways, Failed };

Removal Remove(const QString& path, QString& problem) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno == ENOENT)
            return Removal::Absent;
        problem = QString::fromLocal8Bit(std::strerror(errno));
        return Removal::Failed;
    }
    // Put there by someone else since: the gateway writes regular files only, never a link.
    if (S_ISLNK(st.st_mode) || !S_ISREG(st.st_mode)) {
        problem = S_ISLNK(st.st_mode) ? QStringLiteral("it is a symbolic link")
                                      : QStringLiteral("it is not a regular file");
        return Removal::NotTheGateways;
    }
    if (::unlink(name.constData()) != 0) {
        if (errno == ENOENT)
            return Removal::Absent;
        problem = QString::fromLocal8Bit(std::strerror(errno));
        return Removal::Failed;
    }
    return Removal::Removed;
}

} // namespace

StaleSweep RemoveStaleReports(const QString& reportDir, const QString& listPath,
                              const QStringList& served, const QStringList& placed) {
    StaleSweep sweep;
    const OwnedRead read = ReadOwnedFile(listPath, kLargestList);
    if (!read.problem.isEmpty()) {
        // Without the list nothing is known to be the gateway's: nothing is removed, and the
        // list is not written over what may be someone else's file.
        sweep.problem = read.problem;
        return sweep;
    }
    const QStringList listed = read.bytes ? ReadList(*read.bytes) : QStringList();
    QStringList nowListed = placed;
    for (const QString& code : listed) {
        if (served.contains(code)) {
            nowListed << code; // its report from an earlier pass is still in place
            continue;
        }
        QString problem;
        switch (Remove(ReportFilePath(reportDir, code), problem)) {
        case Removal::Absent:
            break;
        case Removal::Failed:
            nowListed << code;
            [[fallthrough]];
        case Removal::Removed:
        case Removal::NotTheGateways:
            sweep.reports.push_back({code, problem});
            break;
        }
    }
    nowListed.removeDuplicates();
    nowListed.sort();
    const QByteArray bytes = (nowListed.join(QLatin1Char('\n')) + QLatin1Char('\n')).toLatin1();
    if (read.bytes == bytes)
        return sweep;
    const QFileInfo list(listPath);
    if (QString problem = MakeOwnedFolder(QFileInfo(list.path()).path(), list.dir().dirName());
        !problem.isEmpty()) {
        sweep.problem = problem;
        return sweep;
    }
    const OwnedWrite written = WriteOwnedFile(listPath, bytes, kReadableFile);
    sweep.problem = written.problem;
    return sweep;
}

} // namespace cirrovane::gateway
