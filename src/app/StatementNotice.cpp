#include "StatementNotice.h"

#include "ReportTime.h"

#include <QStringList>
#include <optional>

namespace {

// Enough of an alert to tell what it is about; the viewer shows the rest.
constexpr qsizetype kBodyChars = 500;
constexpr qsizetype kWithInstructionChars = 700;
constexpr qsizetype kEventChars = 80;

QString Latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// At most `room` characters of `text`, cut after a sentence where one ends in reach, else
// at a word's end, and marked.
QString Shortened(const QString& text, qsizetype room) {
    if (text.size() <= room)
        return text;
    const qsizetype sentence = text.lastIndexOf(QLatin1String(". "), room - 1);
    if (sentence > room / 2)
        return text.left(sentence + 1);
    const qsizetype space = text.lastIndexOf(u' ', room - 3);
    return text.left(space > 0 ? space : room - 3) + QStringLiteral("...");
}

bool EndsWithWord(const QString& event, QLatin1String word) {
    return event.endsWith(word, Qt::CaseInsensitive) &&
           (event.size() == word.size() || event.at(event.size() - word.size() - 1) == u' ');
}

std::optional<cirrovane::layout::IssueTimeParts> EndOf(const cirrovane::Alert& alert) {
    return alert.Until.empty() ? std::nullopt : cirrovane::layout::ReadIssueTime(alert.Until);
}

// ", updated", " extended until 6:00 PM" or " until 5:00 PM" for an update.
QString WhatChanged(const cirrovane::Alert& alert, const cirrovane::Alert& before) {
    if (alert.Until == before.Until)
        return QStringLiteral(" updated");
    const auto end = EndOf(alert);
    if (!end)
        return alert.Until.empty() ? QStringLiteral(" extended until further notice")
                                   : QStringLiteral(" updated");
    const QString clock = QString::fromStdString(cirrovane::layout::ClockText(end->time));
    const auto earlier = EndOf(before);
    if (earlier &&
        cirrovane::layout::LocalMinutes(*end) < cirrovane::layout::LocalMinutes(*earlier))
        return QStringLiteral(" now until ") + clock;
    return QStringLiteral(" extended until ") + clock;
}

} // namespace

bool CriticalAlert(const cirrovane::Alert& alert) {
    const QString event = Latin1(alert.Event);
    return EndsWithWord(event, QLatin1String("Warning")) ||
           EndsWithWord(event, QLatin1String("Emergency")) || alert.Severity == "extreme" ||
           alert.Immediate;
}

Announcement AlertAnnouncement(const cirrovane::Alert& alert, const cirrovane::Alert* before,
                               const QString& city) {
    QString event = Latin1(alert.Event).trimmed();
    if (event.isEmpty())
        event = QStringLiteral("Weather statement");
    if (event.size() > kEventChars)
        event = event.left(kEventChars - 3) + QStringLiteral("...");
    QString summary = event + QStringLiteral(" for ") + city;
    if (before)
        summary += WhatChanged(alert, *before);

    // The headline, then the description's paragraphs while they fit.
    QString body = Latin1(alert.Headline);
    const QString description = Latin1(alert.Description);
    for (const QString& paragraph : description.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype room = kBodyChars - body.size() - 1;
        if (room < 40)
            break;
        if (!body.isEmpty())
            body += u'\n';
        body += Shortened(paragraph, room);
        if (paragraph.size() > room)
            break;
    }
    body = Shortened(body, kBodyChars);
    const QString instruction = Latin1(alert.Instruction).section(u'\n', 0, 0);
    if (!instruction.isEmpty() && body.size() + 1 + instruction.size() <= kWithInstructionChars)
        body += (body.isEmpty() ? QString() : QStringLiteral("\n")) + instruction;
    return {summary, body, CriticalAlert(alert)};
}

bool AnnouncingOn(const QString& setting) {
    const QString value = setting.trimmed().toLower();
    return !(value == QLatin1String("0") || value == QLatin1String("false") ||
             value == QLatin1String("no") || value == QLatin1String("off"));
}
