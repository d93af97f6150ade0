// The report readers on a typical report (4 KiB) and on 8, 16 and 32 KiB ones.

#include "CurrentConditions.h"
#include "ForecastSections.h"
#include "GrownReport.h"
#include "LocationsFile.h"
#include "SampleReport.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

namespace {

using namespace cirrovane;

const samplegen::SampleReport& Sample() {
    static const samplegen::SampleReport sample = [] {
        std::ifstream in(CIRROVANE_LOCATIONS_FILE, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        const auto stations = ReadLocations(text);
        const LocationRecord* station = bench::FullStation(stations);
        if (!station) {
            std::cerr << "no station with a full report in " CIRROVANE_LOCATIONS_FILE "\n";
            std::exit(1);
        }
        return samplegen::MakeSampleReport(*station, bench::kReportTime);
    }();
    return sample;
}

const std::string& Report(std::int64_t kib) {
    static std::map<std::int64_t, std::string> reports;
    auto& report = reports[kib];
    if (report.empty())
        report = bench::GrownReport(Sample(), static_cast<std::size_t>(kib) * 1024);
    return report;
}

// A benchmark that measured a reader falling through its early exits would be worthless.
bool ReadsWhole(const ForecastSections& s) {
    return s.Statement && s.Title.find(" as of ") != std::string::npos && s.Boxes[0].Shown &&
           !s.Boxes[0].BoxText.empty() &&
           std::any_of(s.Boxes.begin(), s.Boxes.end(), [](const ForecastBox& b) {
               return b.HeadingText == "State Extended Forecast";
           });
}

void Finish(benchmark::State& state, const std::string& report) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(report.size()));
    state.counters["report_bytes"] = static_cast<double>(report.size());
}

void BM_ReadCurrentConditions(benchmark::State& state) {
    const std::string& report = Report(state.range(0));
    if (!ReadCurrentConditions(report).CityName) {
        state.SkipWithError("the header was not read");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadCurrentConditions(report));
    Finish(state, report);
}

void BM_ReadForecastSections(benchmark::State& state) {
    const std::string& report = Report(state.range(0));
    const std::string forecast = ReadCurrentConditions(report).ForecastText;
    const int weekday = bench::ReportWeekday();
    if (!ReadsWhole(ReadForecastSections(forecast, weekday, Sample().code))) {
        state.SkipWithError("the forecast was not cut into its sections");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadForecastSections(forecast, weekday, Sample().code));
    Finish(state, report);
}

// What a click on Cur and then Ext costs: the row's record, then the panel's sections.
void BM_BothParsers(benchmark::State& state) {
    const std::string& report = Report(state.range(0));
    const int weekday = bench::ReportWeekday();
    for (auto _ : state) {
        const CurrentConditions row = ReadCurrentConditions(report);
        benchmark::DoNotOptimize(row);
        benchmark::DoNotOptimize(ReadForecastSections(row.ForecastText, weekday, Sample().code));
    }
    Finish(state, report);
}

BENCHMARK(BM_ReadCurrentConditions)->Arg(4)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK(BM_ReadForecastSections)->Arg(4)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK(BM_BothParsers)->Arg(4)->Arg(8)->Arg(16)->Arg(32);

} // namespace

BENCHMARK_MAIN();
