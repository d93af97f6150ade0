#include "QuietUpdate.h"

#include "ChosenCities.h"
#include "ReportFetch.h"

#include <utility>

QuietUpdate::QuietUpdate(ReportFetch& fetch, const ChosenCities& cities,
                         std::function<bool()> wanted, std::function<bool()> userBusy,
                         std::function<void(int)> stored)
    : m_fetch(fetch), m_cities(cities), m_wanted(std::move(wanted)),
      m_userBusy(std::move(userBusy)), m_stored(std::move(stored)) {}

QuietUpdate::Result QuietUpdate::run(const QList<int>& rows) {
    Result result;
    for (qsizetype k = 0; k < rows.size(); ++k) {
        // The user started something during the last fetch: start over once it is done.
        if (m_userBusy())
            return {End::ForUser, {}, false, {}};
        const int slot = rows[k];
        const ReportFetch::Outcome outcome = m_fetch.FetchQuietly(slot, m_cities[slot].code);
        if (!m_wanted())
            return {End::Abandoned, {}, false, {}};
        switch (outcome) {
        case ReportFetch::Outcome::Stored:
            m_stored(slot);
            break;
        case ReportFetch::Outcome::Replaced: // the user's own fetch took over
            return {End::ForUser, {}, false, {}};
        case ReportFetch::Outcome::Cancelled:
            return {End::Cancelled, {}, false, rows.mid(k)};
        case ReportFetch::Outcome::NotReached:
            // The server is down: the other rows would only wait as long for nothing.
            result.notReached = true;
            result.failed << rows.mid(k);
            return result;
        case ReportFetch::Outcome::NoReport:
        case ReportFetch::Outcome::Failed:
            result.failed << slot;
            break;
        }
    }
    return result;
}
