#include "AlertJournal.h"

#include "AlertFeed.h"

#include <QSet>

namespace cirrovane::gateway {

namespace {

// The service's words made fit for one journal line: no control characters, not too long.
QString JournalText(const QString& text) {
    QString out = text.simplified();
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QLatin1Char(' ');
    constexpr qsizetype kLongest = 120;
    if (out.size() > kLongest)
        out = out.left(kLongest) + QStringLiteral("...");
    return out;
}

} // namespace

QStringList AlertJournalLines(const QString& code, const StatementSection& before,
                              const StatementSection& after) {
    QSet<QString> had;
    QSet<QString> hadIds;
    for (const Alert& alert : before.alerts) {
        had.insert(AlertKey(alert));
        hadIds.insert(alert.id);
    }
    QStringList lines;
    QSet<QString> has;
    QSet<QString> updated; // the earlier messages a new one takes the place of
    for (const Alert& alert : after.alerts) {
        has.insert(AlertKey(alert));
        for (const QString& earlier : alert.references)
            updated.insert(earlier);
        if (had.contains(AlertKey(alert)))
            continue;
        const bool update = std::any_of(alert.references.begin(), alert.references.end(),
                                        [&](const QString& id) { return hadIds.contains(id); });
        lines << QStringLiteral("alert %1: %2 %3 %4")
                     .arg(code, JournalText(alert.event),
                          update ? QStringLiteral("updated, sent") : QStringLiteral("sent"),
                          JournalText(alert.sent));
    }
    for (const Alert& alert : before.alerts) {
        if (!has.contains(AlertKey(alert)) && !updated.contains(alert.id))
            lines << QStringLiteral("alert %1: %2 ended").arg(code, JournalText(alert.event));
    }
    return lines;
}

} // namespace cirrovane::gateway
