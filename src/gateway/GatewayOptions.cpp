/*
 * Reads the gateway's command line into a ParsedOptions: help, version or an error text, or else
 * the options to run with. The checks follow a fixed order: parse errors first, then help,
 * version, stray arguments and the required --out. The first failure found is the one reported.
 */
#include "GatewayOptions.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace cirrovane::gateway {

// At most seven digits keep n * 3600 well within a long long before the range check.
std::optional<std::chrono::seconds> ParseInterval(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,7})([smh]?)$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const long long n = m.captured(1).toLongLong();
    const QString unit = m.captured(2);
    // No unit counts seconds: "90m" gives 5400 and "600" gives 600. "0s" and "25h" (90000) fall
    // outside one second to a day, and "1.5h" and "10M" match no pattern.
    const long long seconds = unit == QLatin1String("h")   ? n * 3600
                              : unit == QLatin1String("m") ? n * 60
                                                           : n;
    if (seconds < 1 || std::chrono::seconds(seconds) > kLongestInterval)
        return std::nullopt;
    return std::chrono::seconds(seconds);
}

ParsedOptions ParseGatewayOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Turns the National Weather Service's observations, zone forecasts and alerts into\n"
        "Cirrovane weather reports, written as DIR/um-weather/CODE.DAT for a Gopher server."));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder to write into."),
                                 QStringLiteral("DIR"));
    const QCommandLineOption api(
        QStringLiteral("api"),
        QStringLiteral("Weather API base URL (default %1).").arg(QLatin1String(kDefaultApi)),
        QStringLiteral("URL"));
    const QCommandLineOption stations(
        QStringLiteral("stations"),
        QStringLiteral("Comma-separated city codes (default: every city of the list)."),
        QStringLiteral("CODES"));
    const QCommandLineOption once(QStringLiteral("once"), QStringLiteral("One pass (default)."));
    const QCommandLineOption every(
        QStringLiteral("every"), QStringLiteral("A pass every INTERVAL (1s to 24h), such as 10m."),
        QStringLiteral("INTERVAL"));
    const QCommandLineOption alertWatch(
        QStringLiteral("alert-watch"),
        QStringLiteral("Between the passes of --every, ask for the active alerts every INTERVAL\n"
                       "and rewrite the reports whose warnings changed (default %1s), or off.")
            .arg(kDefaultAlertWatch.count()),
        QStringLiteral("INTERVAL|off"));
    const QCommandLineOption contact(
        QStringLiteral("contact"),
        QStringLiteral("Contact address sent in the User-Agent, as the API's terms ask."),
        QStringLiteral("ADDRESS"));
    const QCommandLineOption locations(
        QStringLiteral("locations"),
        QStringLiteral("City list to read instead of the shipped one."), QStringLiteral("FILE"));
    const QCommandLineOption stationsFile(
        QStringLiteral("stations-file"),
        QStringLiteral("Station-id list to read instead of the shipped one."),
        QStringLiteral("FILE"));
    const QCommandLineOption help(QStringLiteral("help"), QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Show the version."));
    parser.addOptions({out, api, stations, once, every, alertWatch, contact, locations,
                       stationsFile, help, version});

    ParsedOptions r;
    // Returns a copy of r marked as an error, so each check can end the parse in one statement.
    auto error = [&r](const QString& text) {
        r.action = ParsedOptions::Action::Error;
        r.text = text;
        return r;
    };
    if (!parser.parse(arguments))
        return error(parser.errorText());
    // Help is answered before any other check, so "--help" with missing or wrong options still
    // shows the help.
    if (parser.isSet(help)) {
        r.action = ParsedOptions::Action::Help;
        r.text = parser.helpText();
        return r;
    }
    if (parser.isSet(version)) {
        r.action = ParsedOptions::Action::Version;
        r.text = QStringLiteral("cirrovane-gateway %1").arg(QLatin1String(CIRROVANE_VERSION));
        return r;
    }
    if (!parser.positionalArguments().isEmpty())
        return error(QStringLiteral("unexpected argument: ") +
                     parser.positionalArguments().first());
    // An --out with an empty value counts as missing.
    if (!parser.isSet(out) || parser.value(out).isEmpty())
        return error(QStringLiteral("--out DIR is required"));
    if (parser.isSet(once) && parser.isSet(every))
        return error(QStringLiteral("--once and --every exclude each other"));

    GatewayOptions& o = r.options;
    o.outDir = parser.value(out);
    if (parser.isSet(api)) {
        // StrictMode makes isValid fail for a URL with invalid characters instead of repairing it,
        // and the host check refuses "https:" alone.
        o.api = QUrl(parser.value(api), QUrl::StrictMode);
        if (!o.api.isValid() ||
            (o.api.scheme() != QLatin1String("http") && o.api.scheme() != QLatin1String("https")) ||
            o.api.host().isEmpty())
            return error(QStringLiteral("not an http or https URL: ") + parser.value(api));
        // Request paths are added to the base as they are: a query or fragment would swallow
        // them.
        if (o.api.hasQuery() || o.api.hasFragment())
            return error(QStringLiteral("the API URL takes no query or fragment: ") +
                         parser.value(api));
    }
    if (parser.isSet(stations)) {
        // Codes are trimmed and upper-cased, and empty items are dropped, so " spi,,bos,SPI" gives
        // SPI and BOS.
        for (const QString& code : parser.value(stations).split(QLatin1Char(','))) {
            if (!code.trimmed().isEmpty())
                o.stations << code.trimmed().toUpper();
        }
        o.stations.removeDuplicates();
        if (o.stations.isEmpty())
            return error(QStringLiteral("--stations names no city code"));
    }
    if (parser.isSet(every)) {
        o.every = ParseInterval(parser.value(every));
        if (!o.every)
            return error(QStringLiteral("not an interval from 1s to 24h (such as 10m, 90s, 1h): ") +
                         parser.value(every));
    }
    // Without this option the default kDefaultAlertWatch stays, with or without --every; only an
    // interval given outright requires --every.
    if (parser.isSet(alertWatch)) {
        const QString value = parser.value(alertWatch);
        // "off", with spaces around it allowed, turns the watch off even without --every.
        if (value.trimmed() == QLatin1String("off")) {
            o.alertWatch.reset();
        } else {
            o.alertWatch = ParseInterval(value);
            if (!o.alertWatch)
                return error(
                    QStringLiteral("not an interval from 1s to 24h (such as 30s, 1m) or off: ") +
                    value);
            // --every has been read by now, so o.every already says whether passes repeat.
            if (!o.every)
                return error(QStringLiteral("--alert-watch polls between the passes of --every"));
        }
    }
    // An option that was not given reads as an empty string, which these fields take as their
    // defaults.
    o.contact = parser.value(contact);
    o.locationsFile = parser.value(locations);
    o.stationsFile = parser.value(stationsFile);
    r.action = ParsedOptions::Action::Run;
    return r;
}

} // namespace cirrovane::gateway
