#include "StationReport.h"

#include "AsciiName.h"
#include "Conversions.h"
#include "ForecastHeadings.h"
#include "ReportLayout.h"
#include "ReportTime.h"
#include "StateInfo.h"
#include "UpstreamText.h"

namespace cirrovane::gateway {

namespace {

QString Stamp(const QDateTime& when) {
    return when.toUTC().toString(Qt::ISODate);
}

std::string Latin1(const QString& s) {
    return s.toLatin1().toStdString(); // only ever called on ASCII produced here
}

// The report's clock time and date of `local`, a time in `zone`.
layout::ReportTime ClockOf(const QDateTime& local, const QTimeZone& zone) {
    return layout::TwelveHourTime(local.time().hour(), local.time().minute(),
                                  Latin1(zone.abbreviation(local)));
}

layout::ReportDate DateOf(const QDateTime& local) {
    const QDate d = local.date();
    return {d.year(), d.month(), d.day()};
}

} // namespace

std::pair<std::string, std::string> HeaderTime(const QDateTime& when, const QTimeZone& zone) {
    const qint64 secs = when.toSecsSinceEpoch();
    const qint64 rounded = (secs + 1800) / 3600 * 3600; // half past rounds up
    const QDateTime local = QDateTime::fromSecsSinceEpoch(rounded, zone);
    return {layout::HeaderTimeText(ClockOf(local, zone)), layout::HeaderDateText(DateOf(local))};
}

std::string IssueTime(const QDateTime& when, const QTimeZone& zone) {
    const QDateTime local = when.toTimeZone(zone);
    return layout::IssueTimeText(ClockOf(local, zone), DateOf(local));
}

ReportDraft DraftReport(const StationPlace& place, const QTimeZone& zone, const Observation& o,
                        const ZoneForecast& forecast, const Statement& statement,
                        const QDateTime& now) {
    // A part that cannot be written is said to be unavailable, and the rest written: a
    // warning waits for no reading.
    QStringList notes;
    const QDateTime latest = now.addSecs(kFutureToleranceSecs);
    // Without a time, no observation could be had: the pass says why.
    bool observed = o.time.isValid();
    if (observed && o.time > latest) {
        notes << QStringLiteral("observation dated in the future (%1), not written")
                     .arg(Stamp(o.time));
        observed = false;
    }
    QString forecastProblem;
    HeadedPeriods headed;
    if (forecast.periods.empty()) {
        // None could be had: the pass says why.
        forecastProblem = QStringLiteral("none");
    } else if (!forecast.updated.isValid()) {
        forecastProblem = QStringLiteral("no issue time");
    } else if (forecast.updated > latest) {
        forecastProblem = QStringLiteral("issued in the future (%1)").arg(Stamp(forecast.updated));
    } else {
        std::vector<NamedPeriod> named;
        for (const ForecastPeriod& period : forecast.periods)
            named.push_back({period.name, ServiceLine(period.text, kMaxPeriodBytes)});
        headed = HeadPeriods(named, forecast.updated, now, zone);
        forecastProblem = headed.refusal;
    }
    if (!forecastProblem.isEmpty() && !forecast.periods.empty())
        notes << QStringLiteral("forecast: %1, not written").arg(forecastProblem);

    ReportFields r;
    r.CityName = layout::AsciiName(place.city.toStdString());
    if (r.CityName.empty())
        r.CityName = place.code.toStdString();
    r.StateAbbreviation = layout::LookupState(place.state.toStdString()).abbreviation;
    std::tie(r.TimeText, r.DateText) = HeaderTime(observed ? o.newestUsed : now, zone);

    const std::string na = "N/A";
    r.Temperature = r.Humidity = r.WindDirection = r.WindSpeed = r.Pressure = r.Conditions = na;
    if (observed) {
        if (o.celsius)
            r.Temperature = std::to_string(FahrenheitFromCelsius(*o.celsius));
        else
            notes << QStringLiteral("no temperature");
        if (o.humidity)
            r.Humidity = std::to_string(RoundHalfAway(*o.humidity)) + "%";
        if (o.windKmh) {
            if (const long long mph = MphFromKmh(*o.windKmh); mph == 0) {
                r.WindDirection = "CALM";
                r.WindSpeed = "0";
            } else {
                r.WindDirection = o.windDegrees ? CompassPoint(*o.windDegrees) : "VRB";
                r.WindSpeed = std::to_string(mph);
            }
        }
        if (o.pressurePascal)
            r.Pressure = InchesOfMercury(*o.pressurePascal);
        if (o.conditions)
            r.Conditions = ServiceLine(*o.conditions, kMaxConditionsBytes);
        if (r.Conditions.empty())
            r.Conditions = na;
    }

    std::optional<std::string> extended;
    if (forecastProblem.isEmpty()) {
        r.IssueTime = IssueTime(forecast.updated, zone);
        PeriodSplit split = SplitPeriods(std::move(headed.periods));
        r.Periods = std::move(split.boxed);
        extended = std::move(split.extended);
    } else {
        // The panel then shows the report's title and no boxes, and the extended section
        // says why.
        r.IssueTime = IssueTime(now, zone);
        extended = std::string(kForecastUnavailable);
    }

    r.StatementKind = statement.kind;
    r.Statement = statement.text;
    r.Extended = std::move(extended);
    if (observed) {
        if (const qint64 age = o.time.secsTo(now); age > kOldObservationSecs)
            notes << QStringLiteral("observation %1 h old").arg(age / 3600);
    }
    return {std::move(r), {}, notes.join(QStringLiteral("; "))};
}

} // namespace cirrovane::gateway
