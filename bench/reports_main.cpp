// cirrovane-bench-reports: writes the bench server's reports, each grown to a typical size.
//   cirrovane-bench-reports --locations FILE --out DIR --bytes N CODE...
// writes DIR/um-weather/CODE.DAT for every CODE found in FILE.

#include "GrownReport.h"
#include "LocationsFile.h"
#include "ReportAddress.h"
#include "SampleReport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace cirrovane;
    std::string locations;
    std::string out;
    std::size_t bytes = 4096;
    std::vector<std::string> codes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--locations" && i + 1 < argc)
            locations = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--bytes" && i + 1 < argc)
            bytes = std::strtoul(argv[++i], nullptr, 10);
        else
            codes.push_back(arg);
    }
    if (locations.empty() || out.empty() || codes.empty()) {
        std::cerr
            << "usage: cirrovane-bench-reports --locations FILE --out DIR --bytes N CODE...\n";
        return 2;
    }
    std::ifstream in(locations, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const std::vector<LocationRecord> stations = ReadLocations(text);

    const std::filesystem::path folder = std::filesystem::path(out) / layout::kReportFolder;
    std::filesystem::create_directories(folder);
    for (const std::string& code : codes) {
        const auto station = std::find_if(stations.begin(), stations.end(),
                                          [&](const LocationRecord& r) { return r.key == code; });
        if (station == stations.end()) {
            std::cerr << "cirrovane-bench-reports: no station " << code << " in " << locations
                      << "\n";
            return 1;
        }
        const std::string report =
            bench::GrownReport(samplegen::MakeSampleReport(*station, bench::kReportTime), bytes);
        std::ofstream file(folder / layout::ReportFileName(code), std::ios::binary);
        file << report;
        if (!file) {
            std::cerr << "cirrovane-bench-reports: cannot write " << code << "\n";
            return 1;
        }
    }
    return 0;
}
