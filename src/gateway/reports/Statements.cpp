#include "Statements.h"

#include "AlertOpening.h"
#include "Latin1Text.h"
#include "StationReport.h"
#include "UpstreamText.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace cirrovane::gateway {

namespace {

// An event's name ("Hurricane Force Wind Warning") and a headline, each written as one line.
constexpr std::size_t kMaxEventBytes = 80;
constexpr qsizetype kMaxHeadlineChars = 400;

// Lower is more pressing; what the list does not hold comes after all of it.
int Rank(const QString& value, const QStringList& order) {
    const qsizetype at = order.indexOf(value);
    return at < 0 ? static_cast<int>(order.size()) : static_cast<int>(at);
}

int SeverityRank(const Alert& alert) {
    static const QStringList kOrder{"Extreme", "Severe", "Moderate", "Minor"};
    return Rank(alert.severity, kOrder);
}

int UrgencyRank(const Alert& alert) {
    static const QStringList kOrder{"Immediate", "Expected", "Future", "Past"};
    return Rank(alert.urgency, kOrder);
}

// When the event begins, as far as pressing goes: all that are under way (or give no onset)
// alike at `now`, the rest the sooner the more pressing.
QDateTime Begins(const Alert& alert, const QDateTime& now) {
    return alert.onset.isValid() && alert.onset > now ? alert.onset : now;
}

bool MorePressing(const Alert& a, const Alert& b, const QDateTime& now) {
    if (SeverityRank(a) != SeverityRank(b))
        return SeverityRank(a) < SeverityRank(b);
    if (UrgencyRank(a) != UrgencyRank(b))
        return UrgencyRank(a) < UrgencyRank(b);
    return Begins(a, now) < Begins(b, now);
}

// When the alert is over: its event's end when given, else its message's expiry.
QDateTime Over(const Alert& alert) {
    return alert.ends.isValid() ? alert.ends : alert.expires;
}

// "In effect until 600 PM CST TUE NOV 25 2025.", or until further notice.
std::string Until(const Alert& alert, const QTimeZone& zone) {
    const QDateTime over = Over(alert);
    if (!over.isValid())
        return "In effect until further notice.\r\n";
    return "In effect until " + IssueTime(over, zone) + ".\r\n";
}

// The alert's opening line: its event, how the service rates it where that tells the reader
// something (its severity; "immediate" when action is wanted at once) and its end.
std::string Opening(const Alert& alert, const QTimeZone& zone) {
    layout::AlertOpening opening;
    opening.event = ServiceLine(alert.event, kMaxEventBytes);
    if (opening.event.empty())
        opening.event = "Weather alert";
    opening.severity = alert.severity.toLower().toStdString();
    opening.immediate = alert.urgency == QLatin1String("Immediate");
    if (const QDateTime over = Over(alert); over.isValid())
        opening.until = IssueTime(over, zone);
    return layout::AlertOpeningLine(opening) + "\r\n";
}

// A Gopher server may break lines of 1023 bytes and more; the service's descriptions are
// wrapped already, headlines and instructions sometimes are not. A line holding only "."
// would end the text for Gopher, and one that reads as an alert's opening or instruction
// would be taken for one: each gets a space before it.
// `lead`, when given, starts the first line and is the layout's own.
void AppendWrapped(std::string& out, const std::string& text, std::string_view lead = {}) {
    constexpr std::size_t kWidth = 78;
    const std::string lines = std::string(lead) + text;
    bool first = true;
    auto put = [&out, &first, &lead](std::string_view line) {
        const bool layoutLine = first && !lead.empty();
        first = false;
        if (line == "." || (!layoutLine && layout::ReadsAsAlertLayout(line)))
            out += ' ';
        out.append(line);
        out += "\r\n";
    };
    std::size_t start = 0;
    while (start < lines.size()) {
        std::size_t end = lines.find("\r\n", start);
        if (end == std::string::npos)
            end = lines.size();
        std::string_view line(lines.data() + start, end - start);
        while (line.size() > kWidth) {
            std::size_t cut = line.rfind(' ', kWidth);
            if (cut == std::string_view::npos || cut == 0)
                cut = kWidth;
            put(line.substr(0, cut));
            line.remove_prefix(cut);
            while (!line.empty() && line.front() == ' ')
                line.remove_prefix(1);
        }
        put(line);
        start = end + 2;
    }
}

} // namespace

bool IsWinterEvent(const QString& event) {
    static const QStringList kWords{"Winter",     "Blizzard", "Ice Storm", "Snow",  "Sleet",
                                    "Wind Chill", "Cold",     "Freeze",    "Frost", "Freezing"};
    return std::any_of(kWords.begin(), kWords.end(), [&event](const QString& word) {
        return event.contains(word, Qt::CaseInsensitive);
    });
}

std::vector<const Alert*> AlertsInForce(const std::vector<Alert>& alerts, const QDateTime& now) {
    auto actual = [](const Alert& a) { return a.status == QLatin1String("Actual"); };
    QSet<QString> superseded;
    for (const Alert& alert : alerts)
        if (actual(alert))
            for (const QString& earlier : alert.references)
                superseded.insert(earlier);
    QSet<QString> written;
    std::vector<const Alert*> chosen;
    for (const Alert& alert : alerts) {
        if (!actual(alert) || alert.messageType == QLatin1String("Cancel") || alert.replaced ||
            (!alert.id.isEmpty() && superseded.contains(alert.id)))
            continue;
        const QDateTime over = Over(alert);
        if (over.isValid() && over < now)
            continue;
        if (!alert.id.isEmpty()) {
            if (written.contains(alert.id))
                continue;
            written.insert(alert.id);
        }
        chosen.push_back(&alert);
    }
    return chosen;
}

Statement SelectStatement(const std::vector<Alert>& alerts, const QDateTime& now,
                          const QTimeZone& zone) {
    std::vector<const Alert*> chosen = AlertsInForce(alerts, now);
    std::stable_sort(chosen.begin(), chosen.end(),
                     [&now](const Alert* a, const Alert* b) { return MorePressing(*a, *b, now); });
    Statement s;
    bool special = false;
    for (const Alert* alert : chosen) {
        special = special || !IsWinterEvent(alert->event);
        if (!s.text.empty())
            s.text += "\r\n";
        s.text += Opening(*alert, zone);
        const QString headline = alert->headline.trimmed();
        const std::string headlineLine = DefuseMarkers(
            ToLatin1Line((headline.isEmpty() ? alert->event : headline).left(kMaxHeadlineChars)));
        AppendWrapped(s.text, headlineLine.empty() ? std::string("Weather alert") : headlineLine);
        s.text += "\r\n";
        const QString description = alert->description.trimmed();
        const QString instruction = alert->instruction.trimmed();
        if (!description.isEmpty())
            AppendWrapped(s.text, ServiceLines(description));
        else
            s.text += Until(*alert, zone);
        if (!instruction.isEmpty()) {
            s.text += "\r\n";
            AppendWrapped(s.text, ServiceLines(instruction), layout::kInstructionStart);
        }
    }
    if (!chosen.empty()) {
        s.kind = special ? StatementKind::Special : StatementKind::Winter;
        s.text += "\r\n";
    }
    return s;
}

} // namespace cirrovane::gateway
