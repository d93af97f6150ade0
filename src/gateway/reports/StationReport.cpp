#include "StationReport.h"

#include "AsciiName.h"
#include "Conversions.h"
#include "ForecastHeadings.h"
#include "Latin1Text.h"
#include "ReportLayout.h"
#include "ReportTime.h"
#include "StateInfo.h"
#include "Statements.h"

namespace cirrovane::gateway {

namespace {

constexpr std::string_view kCutNote = "(CUT SHORT HERE: THE FULL TEXT IS AT WEATHER.GOV)\r\n\r\n";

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
                             const ZoneForecast& forecast, const std::vector<Alert>& alerts,
                             const QDateTime& now) {
    if (!o.celsius)
        return {std::nullopt, QStringLiteral("no temperature in the last two hours")};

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
    r.Conditions = o.conditions ? ToLatin1Line(*o.conditions) : na;

    r.IssueTime = IssueTime(forecast.updated.isValid() ? forecast.updated : now, zone);

    std::vector<NamedPeriod> named;
    for (const ForecastPeriod& period : forecast.periods)
        named.push_back({period.name, ApartFromHeadings(ToLatin1Line(period.text.trimmed()))});
    PeriodSplit split = SplitPeriods(AssignHeadings(named, now.toTimeZone(zone).date()));
    r.Periods = std::move(split.boxed);
    r.Extended = std::move(split.extended);

    Statement statement = SelectStatement(alerts);
    r.StatementKind = statement.kind;
    std::string text = LayOutReport(r);
    if (text.size() > kMaxReportBytes && r.Extended) {
        // The extended forecast is the least needed: shorten it first, at a period's end.
        const std::size_t excess = text.size() - kMaxReportBytes;
        std::string& e = *r.Extended;
        std::size_t cut = e.size() > excess ? e.rfind(". ", e.size() - excess) : std::string::npos;
        e.resize(cut == std::string::npos ? 0 : cut + 1);
        text = LayOutReport(r);
    }
    if (statement.kind != StatementKind::None) {
        const std::size_t room = kMaxReportBytes > text.size() ? kMaxReportBytes - text.size() : 0;
        FitStatement(statement.text, room);
        r.Statement = std::move(statement.text);
        text = LayOutReport(r);
    }
    return {std::move(text), {}};
}

} // namespace cirrovane::gateway
