#include "StatementAlerts.h"

#include "AlertOpening.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace cirrovane {

namespace {

// Spaces, tabs and a CR left by a line end.
std::string_view stripped(std::string_view s) {
    constexpr std::string_view kBlank = " \t\r";
    const std::size_t first = s.find_first_not_of(kBlank);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(kBlank) - first + 1);
}

// Lines joined into sentences: a blank line ends a paragraph.
class Joined {
public:
    void add(std::string_view line) {
        const std::string_view text = stripped(line);
        if (text.empty()) {
            m_broken = !m_text.empty();
            return;
        }
        if (!m_text.empty())
            m_text += m_broken ? '\n' : ' ';
        m_broken = false;
        // A carriage return inside a line is no line end the gateway wrote: a space.
        for (const char c : text)
            m_text += c == '\r' ? ' ' : c;
    }
    [[nodiscard]] std::string take() { return std::exchange(m_text, {}); }

private:
    std::string m_text;
    bool m_broken = false;
};

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

// A statement written before alerts had openings: the whole of it is one alert.
Alert unopened(const std::vector<std::string_view>& all) {
    Alert alert;
    Joined headline;
    Joined description;
    for (const std::string_view line : all) {
        if (alert.Headline.empty()) {
            headline.add(line);
            alert.Headline = headline.take();
        } else {
            description.add(line);
        }
    }
    alert.Description = description.take();
    alert.Event = alert.Headline.substr(0, alert.Headline.find(" issued "));
    while (alert.Event.ends_with('.'))
        alert.Event.pop_back();
    if (alert.Event.empty())
        alert.Event = "Weather statement";
    return alert;
}

} // namespace

std::vector<Alert> ReadStatementAlerts(std::string_view statement) {
    const std::vector<std::string_view> all = lines(statement);
    std::vector<Alert> alerts;
    enum class Part { Headline, Description, Instruction } part = Part::Headline;
    Joined headline;
    Joined description;
    Joined instruction;
    auto finish = [&] {
        if (alerts.empty())
            return;
        alerts.back().Headline = headline.take();
        alerts.back().Description = description.take();
        alerts.back().Instruction = instruction.take();
    };
    for (const std::string_view line : all) {
        if (const std::optional<layout::AlertOpening> opening = layout::ReadAlertOpening(line)) {
            finish();
            alerts.push_back({opening->event,
                              opening->severity,
                              opening->immediate,
                              opening->until,
                              {},
                              {},
                              {}});
            part = Part::Headline;
            continue;
        }
        if (alerts.empty())
            continue; // nothing of an alert comes before its opening
        if (line.starts_with(layout::kInstructionStart) && part != Part::Instruction) {
            part = Part::Instruction;
            instruction.add(line.substr(layout::kInstructionStart.size()));
            continue;
        }
        switch (part) {
        case Part::Headline:
            if (stripped(line).empty())
                part = Part::Description;
            else
                headline.add(line);
            break;
        case Part::Description:
            description.add(line);
            break;
        case Part::Instruction:
            instruction.add(line);
            break;
        }
    }
    finish();
    if (alerts.empty() && statement.find_first_not_of(" \t\r\n") != std::string_view::npos)
        alerts.push_back(unopened(all));
    return alerts;
}

} // namespace cirrovane
