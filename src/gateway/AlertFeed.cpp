#include "AlertFeed.h"

#include "ApiPaths.h"
#include "GatewayLog.h"
#include "Statements.h"

#include <QMetaObject>
#include <QTimer>

namespace cirrovane::gateway {

using std::chrono::milliseconds;

namespace {

constexpr int kMaxTries = 2;
constexpr std::chrono::seconds kLongestRetryWait{60};

} // namespace

QString AlertKey(const Alert& alert) {
    return alert.id.isEmpty() ? alert.event + QLatin1Char('\n') + alert.sent : alert.id;
}

AlertFeed::AlertFeed(ApiClient& api, std::function<QDateTime()> now, milliseconds spacing,
                     QObject* parent)
    : QObject(parent), m_api(api), m_now(std::move(now)), m_spacing(spacing) {}

milliseconds AlertFeed::wait(const QString& area) const {
    const auto found = m_areas.find(area);
    if (found == m_areas.end())
        return milliseconds(0);
    const Area& a = found->second;
    const auto left =
        std::max(a.nextTurn.remainingTimeAsDuration(), a.retryAfter.remainingTimeAsDuration());
    return std::max(milliseconds(0), std::chrono::ceil<milliseconds>(left));
}

void AlertFeed::fetch(const QString& area, Callback done, ApiClient::Freshness freshness) {
    Area& a = m_areas[area];
    if (a.asking) {
        a.waiting.push_back(std::move(done));
        return;
    }
    if (wait(area) > milliseconds(0)) {
        QMetaObject::invokeMethod(
            this, [this, area, done = std::move(done)] { done(m_areas[area].list); },
            Qt::QueuedConnection);
        return;
    }
    a.asking = true;
    a.tries = 0;
    a.waiting.push_back(std::move(done));
    ask(area, freshness);
}

void AlertFeed::ask(const QString& area, ApiClient::Freshness freshness) {
    m_areas[area].nextTurn.setRemainingTime(m_spacing, Qt::PreciseTimer);
    // The cache makes it a conditional request, a 304 while nothing changed.
    m_api.get(
        paths::ActiveAlerts(area),
        [this, area, freshness](const ApiReply& reply) { take(area, reply, freshness); }, freshness,
        ApiClient::Lane::Alerts);
}

void AlertFeed::take(const QString& area, const ApiReply& reply, ApiClient::Freshness freshness) {
    Area& a = m_areas[area];
    Parsed<std::vector<Alert>> read =
        reply.ok() ? ReadAlerts(reply.json) : Parsed<std::vector<Alert>>::refused(reply.reason);
    if (reply.retryAfter)
        a.retryAfter.setRemainingTime(*reply.retryAfter);
    // With no list read yet (a pass run by itself), a failure the client's table retries is
    // tried again at the state's next turn, twice at most, as a pass's other requests are,
    // unless the service asks for a longer wait than a pass takes.
    if (!read.value && !a.list.read.isValid() && a.tries < kMaxTries &&
        RetryRuleFor(reply.error).retry &&
        (!reply.retryAfter || *reply.retryAfter <= kLongestRetryWait)) {
        ++a.tries;
        qCInfo(lcGateway).noquote() << "alerts of" << area << "not read:" << read.refusal
                                    << "- trying again in" << wait(area).count() << "ms";
        QTimer::singleShot(wait(area), this, [this, area, freshness] { ask(area, freshness); });
        return;
    }
    a.asking = false;
    if (!read.value) {
        if (a.list.failure.isEmpty())
            qCWarning(lcGateway).noquote() << "alerts of" << area << "not read:" << read.refusal
                                           << "- the alerts read before stand";
        a.list.failure = read.refusal;
    } else {
        if (!a.list.failure.isEmpty() && a.list.read.isValid())
            qCInfo(lcGateway).noquote() << "alerts of" << area << "read again";
        const QDateTime now = m_now();
        a.list.alerts = withMissing(a, std::move(*read.value), now);
        a.list.read = now;
        a.list.failure.clear();
    }
    const std::vector<Callback> waiting = std::exchange(a.waiting, {});
    const AreaAlerts list = a.list; // a callback may ask again
    for (const Callback& done : waiting)
        done(list);
}

std::vector<Alert> AlertFeed::withMissing(Area& area, std::vector<Alert> list,
                                          const QDateTime& now) const {
    QSet<QString> listed;
    QSet<QString> named; // the messages the list cancels, updates or replaces
    for (const Alert& alert : list) {
        listed.insert(AlertKey(alert));
        for (const QString& earlier : alert.references)
            named.insert(earlier);
    }
    QSet<QString> missed;
    std::vector<Alert> kept;
    for (const Alert& alert : area.list.alerts) {
        const QString key = AlertKey(alert);
        if (listed.contains(key) || named.contains(alert.id) || area.missedOnce.contains(key) ||
            AlertsInForce({alert}, now).empty())
            continue;
        missed.insert(key);
        kept.push_back(alert);
    }
    area.missedOnce = std::move(missed);
    list.insert(list.end(), std::make_move_iterator(kept.begin()),
                std::make_move_iterator(kept.end()));
    return list;
}

} // namespace cirrovane::gateway
