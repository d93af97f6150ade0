#pragma once
// The files and folders the gateway owns under its out folder: the reports, the station
// records and the reply cache. Anyone who can write there could plant a symbolic link or a
// device where one of them belongs, so they are never read or written through a link, never
// read past a bound, and a write that did not reach the disk is never taken for one that did
// (a full disk fails the write and leaves the old file in place).

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <optional>

namespace cirrovane::gateway {

// What reading a file gave: its bytes, none when there is no file, or why it was refused.
struct OwnedRead {
    std::optional<QByteArray> bytes;
    QString problem; // "/out/um-weather/SPI.DAT is a symbolic link"
};

// The whole file at `path`, if it is a regular file of at most `maxBytes`.
[[nodiscard]] OwnedRead ReadOwnedFile(const QString& path, qint64 maxBytes);

// Why a write failed: empty when the file is in place.
struct OwnedWrite {
    QString problem; // "disk full", "cannot write /out/um-weather/SPI.DAT: ..."

    [[nodiscard]] bool ok() const { return problem.isEmpty(); }
};

// Puts `bytes` at `path` with `mode`: written beside it, flushed and synced, checked, then
// renamed over it, so a reader sees the old file or the whole new one. A link at `path` is
// refused, never followed.
[[nodiscard]] OwnedWrite WriteOwnedFile(const QString& path, const QByteArray& bytes,
                                        QFileDevice::Permissions mode);

// Makes `root` and the folders of `relative` below it that are missing, each rwxr-xr-x
// whatever the umask, so a Gopher server running as another user can read the reports.
// Below `root`, every folder must be one, never a link. Empty when all are there; why not
// otherwise.
[[nodiscard]] QString MakeOwnedFolder(const QString& root, const QString& relative);

// rw-r--r--: what a Gopher server running as another user needs to read a report.
inline constexpr QFileDevice::Permissions kReadableFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
    QFileDevice::ReadOther;

} // namespace cirrovane::gateway
