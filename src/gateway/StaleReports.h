#pragma once
// The reports of stations the gateway no longer serves, taken away so the Gopher server stops
// serving days-old weather as current after an administrator narrows the stations.
//
// The report folder may hold files the gateway never wrote (a gophermap, an operator's own
// pages), so the gateway keeps a list of the report codes it has put in place, beside its
// caches. A code on that list is the gateway's own while it serves the station: each pass
// replaces whatever stands there. Once the station is no longer served, its report is removed
// in that pass and the code leaves the list; a file put at that name later is never touched.
// Reports written before the list existed are not on it and stay.

#include <QString>
#include <QStringList>
#include <vector>

namespace cirrovane::gateway {

// A report of a station no longer served, and what became of it.
struct StaleReport {
    QString code;
    QString problem; // empty: removed; otherwise why it is still there

    [[nodiscard]] bool removed() const { return problem.isEmpty(); }
};

struct StaleSweep {
    std::vector<StaleReport> reports; // by code
    QString problem;                  // the list of codes could not be read or kept
};

// Removes from `reportDir` the reports listed in `listPath` whose codes are not in `served`,
// and lists there the codes of `placed`, the reports this pass put in place. A link or a
// folder at a listed report's path is left alone and leaves the list; a report that cannot be
// removed stays listed, to be tried again by the next pass.
[[nodiscard]] StaleSweep RemoveStaleReports(const QString& reportDir, const QString& listPath,
                                            const QStringList& served, const QStringList& placed);

} // namespace cirrovane::gateway
