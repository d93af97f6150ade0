/*
 * Builds the journal's text from a pass's outcomes. PassSummary counts them by status and names a
 * few codes per group. PassDetails compares each outcome with the previous pass's outcome for the
 * same code and writes a line only when its news changed, then one line per stale report.
 * Newsworthy, SameNews and News decide which outcomes matter, when two count as alike and how a
 * line is worded.
 */
#include "PassJournal.h"

#include <map>

namespace cirrovane::gateway {

namespace {

using Status = StationOutcome::Status;

// "ABQ, ALB, ATL and 244 more"
QString FewNames(const QStringList& codes) {
    // mid takes at most kNamesInSummary codes: with 5 codes and 3 named, the tail reads " and 2
    // more".
    QString out = codes.mid(0, kNamesInSummary).join(QStringLiteral(", "));
    if (codes.size() > kNamesInSummary)
        out += QStringLiteral(" and %1 more").arg(codes.size() - kNamesInSummary);
    return out;
}

// ", kept 2 (BOS, SPI)"; nothing for an empty group unless it is always counted.
QString Group(const QString& separator, const QString& name, const QStringList& codes,
              bool always = false) {
    if (codes.isEmpty())
        return always ? separator + name + QStringLiteral(" 0") : QString();
    return QStringLiteral("%1%2 %3 (%4)")
        .arg(separator, name)
        .arg(codes.size())
        .arg(FewNames(codes));
}

// Worth a line: a report kept or skipped, or one written with something to say of it.
bool Newsworthy(const StationOutcome& o) {
    return o.status == Status::Kept || o.status == Status::Skipped || !o.partsKept.isEmpty() ||
           o.oldObservation.isValid() || !o.note.isEmpty();
}

// The same news: written and unchanged are alike, and so is one old observation however old
// it has grown.
bool SameNews(const StationOutcome& a, const StationOutcome& b) {
    // Unchanged counts as written, so a report that stops changing on disk brings no line of its
    // own.
    auto kind = [](Status s) { return s == Status::Unchanged ? Status::Written : s; };
    // When both outcomes have an old observation, their notes are not compared, because a note
    // that carries the age differs each pass. The observation times must still be equal.
    const bool growingOlder = a.oldObservation.isValid() && b.oldObservation.isValid();
    return kind(a.status) == kind(b.status) && a.reason == b.reason && a.partsKept == b.partsKept &&
           a.oldObservation == b.oldObservation && (growingOlder || a.note == b.note);
}

QString News(const StationOutcome& o) {
    switch (o.status) {
    case Status::Kept:
        return o.code + QStringLiteral(": report kept: ") + o.reason;
    case Status::Skipped:
        return o.code + QStringLiteral(": skipped: ") + o.reason;
    case Status::Written:
    case Status::Unchanged:
        break;
    }
    // A written outcome that is not newsworthy only gets here when the previous one was
    // newsworthy, so it reads "back to normal".
    return Newsworthy(o) ? o.code + QStringLiteral(": ") + o.note
                         : o.code + QStringLiteral(": back to normal");
}

} // namespace

QString PassSummary(const std::vector<StationOutcome>& outcomes,
                    const std::vector<StaleReport>& stale) {
    int written = 0;
    int unchanged = 0;
    QStringList kept;
    QStringList skipped;
    QStringList old;
    QStringList partsKept;
    for (const StationOutcome& o : outcomes) {
        switch (o.status) {
        case Status::Written:
            ++written;
            break;
        case Status::Unchanged:
            ++unchanged;
            break;
        case Status::Kept:
            kept << o.code;
            break;
        case Status::Skipped:
            skipped << o.code;
            break;
        }
        if (o.oldObservation.isValid())
            old << o.code;
        if (!o.partsKept.isEmpty())
            partsKept << o.code;
    }
    QStringList removed;
    QStringList left;
    for (const StaleReport& s : stale)
        (s.removed() ? removed : left) << s.code;
    return QStringLiteral("written %1, unchanged %2").arg(written).arg(unchanged) +
           Group(QStringLiteral(", "), QStringLiteral("kept"), kept, true) +
           Group(QStringLiteral(", "), QStringLiteral("skipped"), skipped) +
           Group(QStringLiteral(", "), QStringLiteral("removed"), removed) +
           Group(QStringLiteral(", "), QStringLiteral("not removed"), left) +
           Group(QStringLiteral("; "), QStringLiteral("old observation"), old) +
           Group(QStringLiteral("; "), QStringLiteral("part kept from earlier"), partsKept);
}

QStringList PassDetails(const std::vector<StationOutcome>& previous,
                        const std::vector<StationOutcome>& current,
                        const std::vector<StaleReport>& stale) {
    // A code repeated in previous keeps its last outcome. The pointers are used only within this
    // call, while previous lives.
    std::map<QString, const StationOutcome*> before;
    for (const StationOutcome& o : previous)
        before[o.code] = &o;
    QStringList lines;
    for (const StationOutcome& o : current) {
        const auto found = before.find(o.code);
        const StationOutcome* last = found == before.end() ? nullptr : found->second;
        const bool wasNews = last && Newsworthy(*last);
        // A newsworthy outcome is skipped when the last pass had the same news, and an ordinary
        // one unless the last pass's was newsworthy. For example, BOS kept twice for the same
        // reason gives a line only on the first pass, and a code new to this pass gets a line only
        // if it is newsworthy.
        if (Newsworthy(o) ? wasNews && SameNews(o, *last) : !wasNews)
            continue;
        lines << News(o);
    }
    // Stale reports are listed each time they are passed in, not compared with the previous pass.
    for (const StaleReport& s : stale) {
        lines << (s.removed() ? s.code + QStringLiteral(": report removed, the station is no "
                                                        "longer served")
                              : s.code +
                                    QStringLiteral(": report of a station no longer served "
                                                   "left in place: ") +
                                    s.problem);
    }
    return lines;
}

} // namespace cirrovane::gateway
