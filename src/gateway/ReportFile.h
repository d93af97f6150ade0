#pragma once
// Putting a report in place for the Gopher server.

#include <QString>
#include <optional>
#include <string>

namespace cirrovane::gateway {

enum class WriteResult { Written, Unchanged, Failed };

struct ReportWrite {
    WriteResult result = WriteResult::Failed;
    QString reason; // when it failed: "disk full", "cannot write ...: it is a symbolic link"
};

// Where the report of the station with this code goes in `reportDir`: ".../SPI.DAT".
[[nodiscard]] QString ReportFilePath(const QString& reportDir, const QString& code);

// Writes `text` to `path` through a temporary file in the same folder that is renamed into
// place, so the server never serves half a file and a kill, a full disk or a failing write
// leaves the old report. The file is mode 0644 so a server running as another user can read
// it. A file that already holds exactly `text` is left alone; a link at `path` is refused.
[[nodiscard]] ReportWrite WriteReportFile(const QString& path, const std::string& text);

// The temperature, in degrees Fahrenheit, on the observation line of the report at `path`:
// the report written before, for a pass that has no reading of it. None without a report, or
// with N/A or anything but a whole number there.
[[nodiscard]] std::optional<int> ReportedFahrenheit(const QString& path);

} // namespace cirrovane::gateway
