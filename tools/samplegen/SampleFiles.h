#pragma once
// Writing the sample reports as the weather service's file tree.

#include "LocationsFile.h"

#include <chrono>
#include <filesystem>
#include <span>
#include <string_view>

namespace cirrovane::samplegen {

// A code that can name a report file: letters and digits only, one to eight of them, so
// no code can reach outside the report folder.
[[nodiscard]] bool IsUsableStationCode(std::string_view code);

// Writes <outDir>/um-weather/<CODE>.DAT, the report out at `now`, for every station with a usable
// code (the folder is made when missing), file mode 644 and folder mode 755 whatever the umask, so
// a server running as another user can read them. Returns the number of files written. Throws
// std::filesystem::filesystem_error or std::ios_base::failure when a file cannot be written.
std::size_t WriteSampleReports(std::span<const LocationRecord> stations,
                               const std::filesystem::path& outDir, std::chrono::sys_seconds now);

} // namespace cirrovane::samplegen
