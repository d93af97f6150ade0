#include "SampleFiles.h"

#include "AsciiText.h"
#include "ReportAddress.h"
#include "SampleReport.h"

#include <fstream>

namespace cirrovane::samplegen {

namespace fs = std::filesystem;

bool IsUsableStationCode(std::string_view code) {
    if (code.empty() || code.size() > 8)
        return false;
    for (char c : code) {
        if (!layout::IsAsciiLetter(c) && (c < '0' || c > '9'))
            return false;
    }
    return true;
}

std::size_t WriteSampleReports(std::span<const LocationRecord> stations, const fs::path& outDir,
                               std::chrono::sys_seconds now) {
    const fs::path folder = outDir / layout::kReportFolder;
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    std::size_t written = 0;
    for (const LocationRecord& station : stations) {
        if (!IsUsableStationCode(station.key))
            continue;
        const fs::path file = folder / layout::ReportFileName(station.key);
        const std::string text = MakeSampleReport(station, now).text;
        {
            std::ofstream out;
            out.exceptions(std::ios::failbit | std::ios::badbit);
            out.open(file, std::ios::binary | std::ios::trunc);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
        }
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::others_read);
        ++written;
    }
    return written;
}

} // namespace cirrovane::samplegen
