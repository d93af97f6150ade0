#include "CommandLine.h"

#include "AppInfo.h"

#include <QCommandLineParser>

namespace {
QString versionText() {
    return QStringLiteral("%1 %2.%3.%4\n")
        .arg(QLatin1String(AppInfo::ProductName))
        .arg(AppInfo::Major)
        .arg(AppInfo::Minor)
        .arg(AppInfo::Revision);
}

const char* const kHelpTail =
    "\n"
    "Environment:\n"
    "  CIRROVANE_SERVER  The weather server, as host or host:port ([v6-address]:port\n"
    "                    for IPv6); the port is 70 when absent.\n"
    "\n"
    "The chosen cities are kept in $XDG_CONFIG_HOME/Melkora/Cirrovane.ini\n"
    "(normally ~/.config/Melkora/Cirrovane.ini). A second start brings the running\n"
    "window to the front instead of opening another. See cirrovane(1).\n";
} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Weather reports for up to six U.S. cities, in one window."));
    // Qt's own single-dash options (-platform, -display, -style) must keep working.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);

    QList<QCommandLineOption> qtOptions;
    for (const char* name : {"platform", "display", "style", "stylesheet", "platformtheme",
                             "qwindowgeometry", "geometry"}) {
        QCommandLineOption option{QString::fromLatin1(name)};
        option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        qtOptions.append(option);
    }
    QCommandLineOption reverse(QStringLiteral("reverse"));
    reverse.setFlags(QCommandLineOption::HiddenFromHelp);
    qtOptions.append(reverse);
    parser.addOptions(qtOptions);

    CommandLine result;
    const auto fail = [&result](const QString& message) {
        result.action = CommandLine::Action::Exit;
        result.exitCode = 2;
        result.error =
            QStringLiteral("cirrovane: %1\nTry 'cirrovane --help' for more information.\n")
                .arg(message);
        return result;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Exit;
        result.output = parser.helpText() + QLatin1String(kHelpTail);
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::Exit;
        result.output = versionText();
        return result;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument '%1'")
                        .arg(parser.positionalArguments().constFirst()));
    result.platform = parser.value(QStringLiteral("platform"));
    result.display = parser.value(QStringLiteral("display"));
    return result;
}
