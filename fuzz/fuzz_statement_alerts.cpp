// Any bytes as a statement section: no crash, every alert read has an event, its texts are
// joined (no line ends but the paragraph breaks), and each alert's opening, written again, is
// a line of the text.
#include "AlertOpening.h"
#include "FuzzCheck.h"
#include "StatementAlerts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using cirrovane::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<cirrovane::Alert> alerts = cirrovane::ReadStatementAlerts(text);
    // Whether any line is an opening; without one the statement is read as a single alert.
    bool opened = false;
    for (std::size_t start = 0; start <= text.size() && !opened;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        opened = cirrovane::layout::ReadAlertOpening(line).has_value();
        start = end + 1;
    }
    Check(!opened || !alerts.empty());
    for (const cirrovane::Alert& a : alerts) {
        Check(!a.Event.empty());
        Check(a.Headline.find_first_of("\r\n") == std::string::npos);
        Check(a.Description.find('\r') == std::string::npos);
        Check(a.Instruction.find('\r') == std::string::npos);
        Check(a.Description.find("\n\n") == std::string::npos);
        if (!opened)
            continue;
        const std::string line =
            cirrovane::layout::AlertOpeningLine({a.Event, a.Severity, a.Immediate, a.Until});
        // A whole line of the text, at its start and up to its end.
        bool whole = false;
        for (std::size_t at = text.find(line); at != std::string_view::npos && !whole;
             at = text.find(line, at + 1)) {
            const std::string_view after = text.substr(at + line.size());
            whole =
                (at == 0 || text[at - 1] == '\n') && (after.empty() || after.starts_with('\n') ||
                                                      after.starts_with("\r\n") || after == "\r");
        }
        Check(whole);
    }
    return 0;
}
