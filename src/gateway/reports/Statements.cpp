#include "Statements.h"

#include "Latin1Text.h"

#include <QStringList>

namespace cirrovane::gateway {

namespace {

const QStringList& WinterEvents() {
    static const QStringList events{
        QStringLiteral("Winter Storm Warning"),    QStringLiteral("Winter Storm Watch"),
        QStringLiteral("Winter Weather Advisory"), QStringLiteral("Blizzard Warning"),
        QStringLiteral("Ice Storm Warning"),       QStringLiteral("Wind Chill Advisory"),
        QStringLiteral("Wind Chill Warning")};
    return events;
}

// A Gopher server may break lines of 1023 bytes and more; the service's descriptions are
// wrapped already, headlines and instructions sometimes are not.
void AppendWrapped(std::string& out, const std::string& lines) {
    constexpr std::size_t kWidth = 78;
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
            out.append(line.substr(0, cut));
            out += "\r\n";
            line.remove_prefix(cut);
            while (!line.empty() && line.front() == ' ')
                line.remove_prefix(1);
        }
        out.append(line);
        out += "\r\n";
        start = end + 2;
    }
}

} // namespace

Statement SelectStatement(const std::vector<Alert>& alerts) {
    Statement s;
    bool special = false;
    bool any = false;
    for (const Alert& alert : alerts) {
        const QString event = alert.event.trimmed();
        const bool isSpecial = event == QLatin1String("Special Weather Statement");
        if (!isSpecial && !WinterEvents().contains(event))
            continue;
        special = special || isSpecial;
        if (any)
            s.text += "\r\n";
        any = true;
        for (const QString* field : {&alert.headline, &alert.description, &alert.instruction}) {
            const QString value = field->trimmed();
            if (!value.isEmpty())
                AppendWrapped(s.text, ToLatin1Lines(value));
        }
    }
    if (any) {
        s.kind = special ? StatementKind::Special : StatementKind::Winter;
        s.text += "\r\n";
    }
    return s;
}

} // namespace cirrovane::gateway
