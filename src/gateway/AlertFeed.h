#pragma once
// Each state's list of active alerts (`/alerts/active?area=IL`), shared by the passes and the
// alert watch, and asked for on a schedule of each state's own:
//
// - A state's list is asked for at most once each `spacing` (30 s: two requests a minute),
//   retries included: a request that fails is not tried again at once, the next one waits
//   for the state's next turn. While no list has been read (a pass run by itself), a
//   failure is tried again at the next turns, twice at most, as a pass's other requests are.
// - When the service asks to wait (Retry-After), the state's list is not asked for before
//   the wait ends, however long it is and whoever asks.
// - Asked for out of turn, the feed answers with the list it holds, or joins the request
//   under way. One state's wait, failure or slow reply never holds another's back: each
//   request goes on the client's alerts lane (ApiClient::Lane::Alerts).
// - An alert in force that one list lacks is kept until a second list in a row lacks it:
//   the service now and then answers with a stale copy that leaves a live warning out. One
//   that ended, or that a message of the list cancels, updates or replaces, is not kept.

#include "ApiClient.h"
#include "ApiModel.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <chrono>
#include <functional>
#include <map>
#include <vector>

namespace cirrovane::gateway {

// A state's list as the feed holds it.
struct AreaAlerts {
    std::vector<Alert> alerts; // in the service's order, then those one list alone lacked
    QDateTime read;            // when the last list was read; invalid while none has been
    QString failure;           // why the last request failed; empty when it was answered
};

class AlertFeed : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const AreaAlerts&)>;

    AlertFeed(ApiClient& api, std::function<QDateTime()> now, std::chrono::milliseconds spacing,
              QObject* parent = nullptr);

    // Asks for the state's list when its turn has come, or joins the request under way;
    // otherwise `done` gets the list held (with the failure that keeps it, if any). `done`
    // runs once, later. A pass may take a list the cache holds fresh (AsStored); the watch
    // asks all the same, as a warning is news at once.
    void fetch(const QString& area, Callback done,
               ApiClient::Freshness freshness = ApiClient::Freshness::AskAgain);

    // How long until the state's list may be asked for again; zero when it may now.
    [[nodiscard]] std::chrono::milliseconds wait(const QString& area) const;

    [[nodiscard]] const AreaAlerts& held(const QString& area) { return m_areas[area].list; }

private:
    struct Area {
        AreaAlerts list;
        QDeadlineTimer nextTurn{0};    // spacing after the last request went out
        QDeadlineTimer retryAfter{0};  // when the service asked to wait
        std::vector<Callback> waiting; // while a request is under way
        bool asking = false;
        int tries = 0;            // retries of the request under way
        QSet<QString> missedOnce; // alerts kept in, though the last list lacked them
    };

    void ask(const QString& area, ApiClient::Freshness freshness);
    void take(const QString& area, const ApiReply& reply, ApiClient::Freshness freshness);
    [[nodiscard]] std::vector<Alert> withMissing(Area& area, std::vector<Alert> list,
                                                 const QDateTime& now) const;

    ApiClient& m_api;
    std::function<QDateTime()> m_now;
    std::chrono::milliseconds m_spacing;
    std::map<QString, Area> m_areas;
};

// What tells one alert from another: its id, else (the service always gives one) its event
// and when it was sent.
[[nodiscard]] QString AlertKey(const Alert& alert);

} // namespace cirrovane::gateway
