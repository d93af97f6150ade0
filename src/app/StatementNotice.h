#pragma once

#include "Announcer.h"
#include "StatementAlerts.h"

#include <QString>

// How an alert that a city's report holds is told on the desktop: the summary names the
// alert's own event and the city (and says "updated" or "extended until 6:00 PM" for an
// update of one told before), the body holds its headline, the first sentences of its
// description and, when it fits, its first instruction. Warnings and emergencies are
// critical, and so is whatever the service rated extreme or immediate. The texts are the
// report's (Latin-1), shown as written.

// `before` is the same alert as told last time; none for an alert told the first time.
[[nodiscard]] Announcement AlertAnnouncement(const cirrovane::Alert& alert,
                                             const cirrovane::Alert* before, const QString& city);

// Whether the alert is told at critical urgency.
[[nodiscard]] bool CriticalAlert(const cirrovane::Alert& alert);

// Whether the stored AnnounceStatements setting lets statements be announced (absent: yes).
[[nodiscard]] bool AnnouncingOn(const QString& setting);
