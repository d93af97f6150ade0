#pragma once

#include <QList>
#include <functional>

class ChosenCities;
class ReportFetch;

// One update by itself over some rows: each row's report fetched quietly (no box, no
// hourglass), one row after the other, in the order given.
class QuietUpdate {
public:
    enum class End {
        Done,      // every row was asked, or the server was not reached
        Abandoned, // the application ends, or the user's Update All took over
        ForUser,   // the user started something: the update runs again once that is over
        Cancelled, // the user's Cancel: the rest waits for its time
    };
    struct Result {
        End end = End::Done;
        QList<int> failed;       // the rows that got no newer report
        bool notReached = false; // the server was not reached, so the rows after were not asked
        QList<int> cancelled;    // after a Cancel: the row it stopped and those not yet asked
    };

    // `wanted` says whether the update is still wanted after each fetch; `userBusy` whether
    // the user is at work before the next; `stored(slot)` runs once a row's newer report is
    // kept.
    QuietUpdate(ReportFetch& fetch, const ChosenCities& cities, std::function<bool()> wanted,
                std::function<bool()> userBusy, std::function<void(int)> stored);

    [[nodiscard]] Result run(const QList<int>& rows);

private:
    ReportFetch& m_fetch;
    const ChosenCities& m_cities;
    std::function<bool()> m_wanted;
    std::function<bool()> m_userBusy;
    std::function<void(int)> m_stored;
};
