// cirrovane-gateway: writes Cirrovane weather reports from the National Weather Service's
// API, once or every so often, for a Gopher server to serve; with --every, the alerts are
// watched beside the passes too.

#include "DataFilePath.h"
#include "Gateway.h"
#include "GatewayLog.h"
#include "GatewayOptions.h"
#include "LocationsFile.h"
#include "StationIds.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

using namespace cirrovane;
using namespace cirrovane::gateway;

namespace {

void Print(FILE* to, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

// Qt's own format, each message one line of bounded length, whatever text it carries.
void WriteMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    Print(stderr, LogLine(qFormatLogMessage(type, context, message)) + QLatin1Char('\n'));
}

std::optional<QByteArray> ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(WriteMessage);
    const ParsedOptions parsed = ParseGatewayOptions(QCoreApplication::arguments());
    switch (parsed.action) {
    case ParsedOptions::Action::Help:
    case ParsedOptions::Action::Version:
        Print(stdout, parsed.text + QLatin1Char('\n'));
        return 0;
    case ParsedOptions::Action::Error:
        Print(stderr, LogLine(QStringLiteral("cirrovane-gateway: ") + parsed.text) +
                          QStringLiteral("\nTry --help.\n"));
        return 2;
    case ParsedOptions::Action::Run:
        break;
    }
    const GatewayOptions& o = parsed.options;

    const QString locationsPath = o.locationsFile.isEmpty()
                                      ? DataFilePath(QStringLiteral("CirrovaneLocations.txt"))
                                      : o.locationsFile;
    const QString idsPath = o.stationsFile.isEmpty()
                                ? DataFilePath(QStringLiteral("CirrovaneStations.txt"))
                                : o.stationsFile;
    const auto locations = ReadFile(locationsPath);
    const auto ids = ReadFile(idsPath);
    if (!locations || !ids) {
        Print(stderr, LogLine(QStringLiteral("cirrovane-gateway: cannot read ") +
                              (locations ? idsPath : locationsPath)) +
                          QLatin1Char('\n'));
        return 2;
    }
    GatewayConfig config;
    QStringList unknown;
    config.stations = SelectStations(ReadLocations(locations->toStdString()), ReadStationIds(*ids),
                                     o.stations, unknown);
    if (!unknown.isEmpty()) {
        Print(stderr, LogLine(QStringLiteral("cirrovane-gateway: not in the city list: ") +
                              unknown.join(QLatin1Char(','))) +
                          QLatin1Char('\n'));
        return 2;
    }
    config.outDir = o.outDir;
    config.api = o.api;
    config.contact = o.contact;
    // The packaged service names the file its administrator sets it in.
    if (const QString settings = qEnvironmentVariable("CIRROVANE_GATEWAY_SETTINGS");
        !settings.isEmpty())
        config.contactSetting = QStringLiteral("CONTACT= in ") + settings;
    if (o.every && o.alertWatch)
        config.alertWatch = *o.alertWatch;
    Gateway gateway(std::move(config));
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    QObject::connect(
        &gateway, &Gateway::stationDone, &app,
        [terminal](int done, int total, const QString& code) {
            if (terminal)
                Print(stderr,
                      QStringLiteral("\rstation %1 of %2 (%3)   ").arg(done).arg(total).arg(code));
        });
    auto journal = [](const QString& line) {
        Print(stdout, LogLine(QDateTime::currentDateTime().toString(Qt::ISODate) +
                              QLatin1Char(' ') + line) +
                          QLatin1Char('\n'));
    };
    QObject::connect(&gateway, &Gateway::alertNews, &app, journal);
    QObject::connect(&gateway, &Gateway::passFinished, &app, [&] {
        if (terminal)
            Print(stderr, QStringLiteral("\n"));
        // The summary last, where `systemctl status` shows it.
        for (const QString& line : gateway.details())
            journal(line);
        journal(gateway.summary());
        if (!o.every) {
            QCoreApplication::exit(gateway.anyKept() ? 1 : 0);
            return;
        }
        QTimer::singleShot(*o.every, &gateway, &Gateway::startPass);
    });
    QTimer::singleShot(0, &gateway, &Gateway::startPass);
    return QCoreApplication::exec();
}
