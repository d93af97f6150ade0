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

constexpr std::string_view kCutNote = "(CUT SHORT HERE: THE FULL TEXT IS AT WEATHER.GOV)\r\n\r\n";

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

// Cuts the statement at a line end so the report fits, and says so in the text.
void FitStatement(std::string& statement, std::size_t room) {
    if (statement.size() <= room)
        return;
    const std::size_t keep = room > kCutNote.size() ? room - kCutNote.size() : 0;
    std::size_t end = statement.rfind("\r\n", keep >= 2 ? keep - 2 : 0);
    statement.resize(end == std::string::npos ? 0 : end + 2);
    statement += kCutNote;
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

ComposedReport ComposeReport(const StationPlace& place, const QTimeZone& zone, const Observation& o,
                             const ZoneForecast& forecast, const Statement& statement,
                             const QDateTime& now) {
    const QDateTime latest = now.addSecs(kFutureToleranceSecs);
    if (o.time > latest)
        return {std::nullopt,
                QStringLiteral("observation: dated in the future (%1)").arg(Stamp(o.time)),
                {}};
    if (!o.celsius)
        return {
            std::nullopt,
            QStringLiteral("no temperature in the latest observation or the two hours before it"),
            {}};
    if (!forecast.updated.isValid())
        return {std::nullopt, QStringLiteral("forecast: no issue time"), {}};
    if (forecast.updated > latest)
        return {std::nullopt,
                QStringLiteral("forecast: issued in the future (%1)").arg(Stamp(forecast.updated)),
                {}};
    std::vector<NamedPeriod> named;
    for (const ForecastPeriod& period : forecast.periods)
        named.push_back({period.name, ServiceLine(period.text, kMaxPeriodBytes)});
    HeadedPeriods headed = HeadPeriods(named, forecast.updated, now, zone);
    if (!headed.refusal.isEmpty())
        return {std::nullopt, QStringLiteral("forecast: ") + headed.refusal, {}};

    ReportFields r;
    r.CityName = layout::AsciiName(place.city.toStdString());
    if (r.CityName.empty())
        r.CityName = place.code.toStdString();
    r.StateAbbreviation = layout::LookupState(place.state.toStdString()).abbreviation;
    std::tie(r.TimeText, r.DateText) = HeaderTime(o.newestUsed, zone);

    const std::string na = "N/A";
    r.Temperature = std::to_string(FahrenheitFromCelsius(*o.celsius));
    r.Humidity = o.humidity ? std::to_string(RoundHalfAway(*o.humidity)) + "%" : na;
    if (!o.windKmh) {
        r.WindDirection = na;
        r.WindSpeed = na;
    } else if (const long long mph = MphFromKmh(*o.windKmh); mph == 0) {
        r.WindDirection = "CALM";
        r.WindSpeed = "0";
    } else {
        r.WindDirection = o.windDegrees ? CompassPoint(*o.windDegrees) : "VRB";
        r.WindSpeed = std::to_string(mph);
    }
    r.Pressure = o.pressurePascal ? InchesOfMercury(*o.pressurePascal) : na;
    r.Conditions = o.conditions ? ServiceLine(*o.conditions, kMaxConditionsBytes) : na;
    if (r.Conditions.empty())
        r.Conditions = na;

    r.IssueTime = IssueTime(forecast.updated, zone);
    PeriodSplit split = SplitPeriods(std::move(headed.periods));
    r.Periods = std::move(split.boxed);

    // A warning matters more than the extended forecast: the statement is fitted first and
    // the extended forecast takes what room is left, cut after a sentence's full stop.
    r.StatementKind = statement.kind;
    r.Statement = statement.text;
    std::string text = LayOutReport(r);
    if (text.size() > kMaxReportBytes) {
        const std::size_t excess = text.size() - kMaxReportBytes;
        FitStatement(r.Statement, r.Statement.size() > excess ? r.Statement.size() - excess : 0);
        text = LayOutReport(r);
    }
    if (split.extended) {
        r.Extended = std::move(split.extended);
        text = LayOutReport(r);
        if (text.size() > kMaxReportBytes) {
            const std::size_t excess = text.size() - kMaxReportBytes;
            std::string& e = *r.Extended;
            // Kept up to and with a period's closing ".": at most e.size() - excess bytes.
            const std::size_t cut =
                e.size() > excess ? e.rfind(". ", e.size() - excess - 1) : std::string::npos;
            if (cut == std::string::npos)
                r.Extended.reset(); // no room: the panel says the extended forecast is missing
            else
                e.resize(cut + 1);
            text = LayOutReport(r);
        }
    }
    ComposedReport composed{std::move(text), {}, {}};
    if (const qint64 age = o.time.secsTo(now); age > kOldObservationSecs)
        composed.note = QStringLiteral("observation %1 h old").arg(age / 3600);
    return composed;
}

} // namespace cirrovane::gateway
