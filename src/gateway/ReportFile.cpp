#include "ReportFile.h"

#include "OwnedFiles.h"
#include "ReportAddress.h"

namespace cirrovane::gateway {

namespace {

// Reports stay under 32 KB; a larger file in a report's place is only replaced.
constexpr qint64 kLargestReport = 1024 * 1024;

} // namespace

QString ReportFilePath(const QString& reportDir, const QString& code) {
    return reportDir + QLatin1Char('/') +
           QString::fromStdString(layout::ReportFileName(code.toStdString()));
}

ReportWrite WriteReportFile(const QString& path, const std::string& text) {
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    if (const OwnedRead old = ReadOwnedFile(path, kLargestReport); old.bytes && *old.bytes == bytes)
        return {WriteResult::Unchanged, {}};
    const OwnedWrite written = WriteOwnedFile(path, bytes, kReadableFile);
    if (!written.ok())
        return {WriteResult::Failed, written.problem};
    return {WriteResult::Written, {}};
}

} // namespace cirrovane::gateway
