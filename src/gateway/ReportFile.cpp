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

std::optional<int> ReportedFahrenheit(const QString& path) {
    const OwnedRead old = ReadOwnedFile(path, kLargestReport);
    if (!old.bytes)
        return std::nullopt;
    // The header sentence, its rule, then the observation line, its first field the
    // temperature.
    const QList<QByteArray> lines = old.bytes->split('\n');
    if (lines.size() < 3)
        return std::nullopt;
    const QByteArray field = lines[2].trimmed().split(' ').value(0);
    bool ok = false;
    const int fahrenheit = field.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return fahrenheit;
}

} // namespace cirrovane::gateway
