#pragma once
// The journal's lines for the alerts of one report, whichever of a pass and the alert watch
// put it in place: one line when an alert starts, is updated or ends.

#include "ReportComposer.h"

#include <QString>
#include <QStringList>

namespace cirrovane::gateway {

// From the statement section of the report in place before to the one put in place now:
// "alert SPI: Tornado Warning sent 2026-05-14T16:02:00-05:00", "alert SPI: Tornado Warning
// updated, sent 2026-05-14T16:20:00-05:00", "alert SPI: Tornado Warning ended".
[[nodiscard]] QStringList AlertJournalLines(const QString& code, const StatementSection& before,
                                            const StatementSection& after);

} // namespace cirrovane::gateway
