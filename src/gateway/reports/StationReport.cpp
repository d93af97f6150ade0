#include "StationReport.h"

#include "AsciiName.h"
#include "Conversions.h"
#include "ForecastHeadings.h"
#include "Latin1Text.h"
#include "ReportLayout.h"
#include "StateInfo.h"
#include "Statements.h"

namespace cirrovane::gateway {

namespace {

constexpr std::string_view kCutNote = "(CUT SHORT HERE: THE FULL TEXT IS AT WEATHER.GOV)\r\n\r\n";

std::string Latin1(const QString& s) {
    return s.toLatin1().toStdString(); // only ever called on ASCII produced here
}

std::string Hour12(const QTime& t) {
    const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return std::to_string(h);
}

std::string AmPm(const QTime& t) {
    return t.hour() < 12 ? "AM" : "PM";
}

std::string Abbreviation(const QTimeZone& zone, const QDateTime& when) {
    return Latin1(zone.abbreviation(when));
}

std::string MonthUpper(const QDate& d) {
    return Latin1(QLocale::c().monthName(d.month(), QLocale::ShortFormat).toUpper());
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
    const QDate d = local.date();
    const QString date = QStringLiteral("%1 %2 %3")
                             .arg(d.day(), 2, 10, QLatin1Char('0'))
                             .arg(QString::fromStdString(MonthUpper(d)))
                             .arg(d.year() % 100, 2, 10, QLatin1Char('0'));
    return {Hour12(local.time()) + " " + AmPm(local.time()) + " " + Abbreviation(zone, local),
            Latin1(date)};
}

std::string IssueTime(const QDateTime& when, const QTimeZone& zone) {
    const QDateTime local = when.toTimeZone(zone);
    const QDate d = local.date();
    const QTime t = local.time();
    const std::string minutes = (t.minute() < 10 ? "0" : "") + std::to_string(t.minute());
    return Hour12(t) + minutes + " " + AmPm(t) + " " + Abbreviation(zone, local) + " " +
           Latin1(QLocale::c().dayName(d.dayOfWeek(), QLocale::ShortFormat).toUpper()) + " " +
           MonthUpper(d) + " " + std::to_string(d.day()) + " " + std::to_string(d.year());
}

ComposedReport ComposeReport(const StationPlace& place, const QTimeZone& zone, const Observation& o,
                             const ZoneForecast& forecast, const std::vector<Alert>& alerts,
                             const QDateTime& now) {
    if (!o.celsius)
        return {std::nullopt, QStringLiteral("no temperature in the last two hours")};

    ReportFields r;
    r.cityName = samplegen::AsciiName(place.city.toStdString());
    if (r.cityName.empty())
        r.cityName = place.code.toStdString();
    r.stateAbbreviation = samplegen::LookupState(place.state.toStdString()).abbreviation;
    std::tie(r.timeText, r.dateText) = HeaderTime(o.newestUsed, zone);

    const std::string na = "N/A";
    r.temperature = std::to_string(FahrenheitFromCelsius(*o.celsius));
    r.humidity = o.humidity ? std::to_string(RoundHalfAway(*o.humidity)) + "%" : na;
    if (!o.windKmh) {
        r.windDirection = na;
        r.windSpeed = na;
    } else if (const long long mph = MphFromKmh(*o.windKmh); mph == 0) {
        r.windDirection = "CALM";
        r.windSpeed = "0";
    } else {
        r.windDirection = o.windDegrees ? CompassPoint(*o.windDegrees) : "VRB";
        r.windSpeed = std::to_string(mph);
    }
    r.pressure = o.pressurePascal ? InchesOfMercury(*o.pressurePascal) : na;
    r.conditions = o.conditions ? ToLatin1Line(*o.conditions) : na;

    r.issueTime = IssueTime(forecast.updated.isValid() ? forecast.updated : now, zone);

    std::vector<NamedPeriod> named;
    for (const ForecastPeriod& period : forecast.periods)
        named.push_back({period.name, ApartFromHeadings(ToLatin1Line(period.text.trimmed()))});
    PeriodSplit split = SplitPeriods(AssignHeadings(named, now.toTimeZone(zone).date()));
    r.periods = std::move(split.boxed);
    r.extended = std::move(split.extended);

    Statement statement = SelectStatement(alerts);
    r.statementKind = statement.kind;
    std::string text = LayOutReport(r);
    if (text.size() > kMaxReportBytes && r.extended) {
        // The extended forecast is the least needed: shorten it first, at a period's end.
        const std::size_t excess = text.size() - kMaxReportBytes;
        std::string& e = *r.extended;
        std::size_t cut = e.size() > excess ? e.rfind(". ", e.size() - excess) : std::string::npos;
        e.resize(cut == std::string::npos ? 0 : cut + 1);
        text = LayOutReport(r);
    }
    if (statement.kind != StatementKind::None) {
        const std::size_t room = kMaxReportBytes > text.size() ? kMaxReportBytes - text.size() : 0;
        FitStatement(statement.text, room);
        r.statement = std::move(statement.text);
        text = LayOutReport(r);
    }
    return {std::move(text), {}};
}

} // namespace cirrovane::gateway
