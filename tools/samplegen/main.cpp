// cirrovane-samplegen: writes a sample weather report for every station of a locations
// file, as the file tree a Gopher server can serve.

#include "SampleDate.h"
#include "SampleFiles.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Printed to stdout on --help, and to stderr after every argument error.
constexpr std::string_view kUsage =
    "usage: cirrovane-samplegen --locations FILE --out DIR [--now YYYY-MM-DDTHH:MM[:SS]Z]\n"
    "                           [--date YYYY-MM-DD]\n"
    "Writes DIR/um-weather/<CODE>.DAT for every station in FILE: the report each station\n"
    "would have out at NOW (UTC; default: the system clock), observed in the hour before on\n"
    "the station's own clock. --date DATE is NOW at 18:00 UTC on DATE, midday in the states.\n";

// Exit code 2 marks a usage error, which keeps it apart from code 1 for a failure while writing.
int Fail(std::string_view message) {
    std::cerr << "cirrovane-samplegen: " << message << "\n" << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using namespace cirrovane;
    std::optional<std::string> locations;
    std::optional<std::string> out;
    std::optional<std::chrono::sys_seconds> now;
    // Every option except --help consumes the next argument as its value. A repeated or later
    // option overwrites the earlier one, so --now followed by --date keeps the date's time.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // An option in last place has no value and fails here, before its name is even checked.
        if (i + 1 >= argc)
            return Fail("missing value after " + std::string(arg));
        const std::string value = argv[++i];
        if (arg == "--locations") {
            locations = value;
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--now") {
            now = samplegen::ParseUtcTime(value);
            if (!now)
                return Fail("not a UTC time: " + value);
        } else if (arg == "--date") {
            const auto date = samplegen::ParseIsoDate(value);
            if (!date)
                return Fail("not a date: " + value);
            now = std::chrono::sys_days{*date} + std::chrono::hours{18};
        } else {
            return Fail("unknown option " + std::string(arg));
        }
    }
    if (!locations || !out)
        return Fail("--locations and --out are required");

    // Read in binary so that line ends reach ReadLocations exactly as stored.
    std::ifstream in(*locations, std::ios::binary);
    if (!in)
        return Fail("cannot read " + *locations);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto stations = ReadLocations(text);
    // A file with no parsable stations exits with 2, like an argument error.
    if (stations.empty())
        return Fail("no stations in " + *locations);

    try {
        // Without --now or --date, the system clock is floored to whole seconds to fit
        // sys_seconds.
        const std::size_t written =
            samplegen::WriteSampleReports(stations, *out,
                                          now.value_or(std::chrono::floor<std::chrono::seconds>(
                                              std::chrono::system_clock::now())));
        std::cout << "Wrote " << written << " reports to " << *out << "/um-weather\n";
        // A shortfall is reported on stderr, but the run still exits with 0.
        if (written < stations.size())
            std::cerr << "cirrovane-samplegen: skipped " << stations.size() - written
                      << " stations whose code cannot name a file\n";
    } catch (const std::exception& e) {
        // Any exception from writing ends the run with exit code 1.
        std::cerr << "cirrovane-samplegen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
