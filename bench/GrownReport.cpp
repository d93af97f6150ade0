#include "GrownReport.h"

#include "ForecastPhrases.h"
#include "PeriodHeadings.h"
#include "SampleDate.h"
#include "StationRandom.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

namespace cirrovane::bench {

namespace {

constexpr std::size_t kLineWidth = 66;
constexpr std::string_view kCrLf = "\r\n";

// Words of further forecast sentences, cut into lines no wider than kLineWidth.
class WrappedLines {
public:
    WrappedLines(std::string_view seed, int temperature) : m_random(seed), m_high(temperature) {}

    std::string next() {
        std::string line;
        for (;;) {
            if (m_words.empty())
                refill();
            const std::string& word = m_words.back();
            if (!line.empty() && line.size() + 1 + word.size() > kLineWidth)
                return line;
            if (!line.empty())
                line += ' ';
            line += word;
            m_words.pop_back();
        }
    }

private:
    void refill() {
        const std::string sentence = m_random.Percent(50)
                                         ? samplegen::DayForecast(m_random, m_high)
                                         : samplegen::NightForecast(m_random, m_high - 12);
        std::vector<std::string> words;
        std::size_t start = 0;
        while (start < sentence.size()) {
            const std::size_t end = std::min(sentence.find(' ', start), sentence.size());
            if (end > start)
                words.emplace_back(sentence.substr(start, end - start));
            start = end + 1;
        }
        // Taken from the back.
        m_words.assign(words.rbegin(), words.rend());
    }

    samplegen::StationRandom m_random;
    int m_high;
    std::vector<std::string> m_words;
};

} // namespace

const LocationRecord* FullStation(std::span<const LocationRecord> stations) {
    for (const LocationRecord& station : stations) {
        const samplegen::SampleReport r = samplegen::MakeSampleReport(station, kReportTime);
        if (r.fields.StatementKind != StatementKind::None && r.fields.Extended &&
            r.fields.Periods.size() >= 3)
            return &station;
    }
    return nullptr;
}

std::string GrownReport(const samplegen::SampleReport& sample, std::size_t bytes) {
    const std::string& text = sample.text;
    // Where each piece of text ends: after a period's line, and before the blank line that
    // closes the statement.
    std::vector<std::size_t> ends;
    for (const ReportPeriod& period : sample.fields.Periods) {
        const std::string line =
            layout::HeadingMarker(period.Heading) + period.Text + std::string(kCrLf);
        const std::size_t at = text.find(line);
        if (at != std::string::npos)
            ends.push_back(at + line.size());
    }
    if (const std::string& statement = sample.fields.Statement; !statement.empty()) {
        const std::size_t at = text.find(statement);
        if (at != std::string::npos)
            ends.push_back(at + statement.size() - kCrLf.size());
    }
    if (ends.empty() || text.size() >= bytes)
        return text;

    std::map<std::size_t, std::string> added;
    WrappedLines lines(sample.code, std::stoi(sample.fields.Temperature));
    std::size_t size = text.size();
    for (std::size_t k = 0; size < bytes; k = (k + 1) % ends.size()) {
        const std::string line = lines.next() + std::string(kCrLf);
        added[ends[k]] += line;
        size += line.size();
    }

    std::string out;
    out.reserve(size);
    std::size_t from = 0;
    for (const auto& [at, more] : added) {
        out.append(text, from, at - from);
        out += more;
        from = at;
    }
    out.append(text, from);
    return out;
}

int ReportWeekday() {
    return samplegen::IsoWeekday(kReportDate);
}

} // namespace cirrovane::bench
