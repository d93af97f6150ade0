#pragma once

#include "StatementAlerts.h"

#include <QHash>
#include <QList>
#include <QString>
#include <vector>

class SettingsStore;

// The alerts told on the desktop, by city and event, kept in the settings store until they
// end, so a restart tells none of them again. An alert is the same one while its city and
// event are: a message that replaces it is an update of it.
class AnnouncedAlerts {
public:
    struct Change {
        enum class Kind { New, Updated, Ended };
        Kind kind = Kind::New;
        QString event;
        cirrovane::Alert alert;  // as it is now; for an ended one, as told last
        cirrovane::Alert before; // for an update: as told last
    };

    // Reads what was told before from `settings`, which it writes each time that changes.
    explicit AnnouncedAlerts(SettingsStore& settings);

    // `alerts` are all that the report of the city with station code `code` holds now: each
    // one not told before is new, one told otherwise is updated, and one told that it no
    // longer holds has ended. From now on they are the city's alerts as told. Of two alerts
    // with one event, the first is the one told.
    QList<Change> take(const QString& code, const std::vector<cirrovane::Alert>& alerts);

    // Forgets every city but those of `codes`: a city no longer chosen tells nothing.
    void keepOnly(const QList<QString>& codes);

private:
    struct Told {
        cirrovane::Alert alert; // what the store keeps of it: event and end
        QString fingerprint;    // of everything it told
    };
    void save();

    SettingsStore& m_settings;
    QHash<QString, QList<Told>> m_told; // by station code, in the order told
};
