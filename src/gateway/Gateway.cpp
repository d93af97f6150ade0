/*
 * Builds the gateway's parts from one configuration in the order of the class's members: the API
 * client first, then the station lookup, alert feed and pass, which hold references to it and to
 * the readings and shown sections. The pass's signals are passed on. When a pass ends, its
 * outcomes are compared with those before, and the alert watch, if configured, is started for the
 * states the pass added.
 */
#include "Gateway.h"

#include "GatewayLog.h"
#include "PassJournal.h"
#include "ReportAddress.h"

#include <utility>

namespace cirrovane::gateway {

namespace {

ApiSettings SettingsFor(const GatewayConfig& config) {
    ApiSettings settings;
    settings.base = config.api;
    settings.cacheRoot = config.outDir;
    settings.cacheFolder = QStringLiteral(".gateway-cache/http");
    // The contact, or a note that none was given, goes in parentheses after the version, as
    // "Cirrovane-gateway/VERSION (address)".
    settings.userAgent =
        QStringLiteral("Cirrovane-gateway/%1 (%2)")
            .arg(QLatin1String(CIRROVANE_VERSION),
                 config.contact.isEmpty() ? QStringLiteral("no contact given") : config.contact);
    settings.limits = config.limits;
    settings.now = config.now;
    return settings;
}

QString ReportFolder() {
    return QString::fromStdString(std::string(layout::kReportFolder));
}

} // namespace

Gateway::Gateway(GatewayConfig config, QObject* parent)
    : QObject(parent), m_contact(config.contact), m_contactSetting(config.contactSetting),
      m_api(SettingsFor(config)),
      m_lookup(m_api, config.outDir, QStringLiteral(".gateway-cache/stations")),
      m_feed(m_api, config.now, config.alertSpacing),
      m_pass(m_api, m_feed, m_lookup, config.outDir + QLatin1Char('/') + ReportFolder(),
             config.stations, m_readings, m_shown, config.now, config.first) {
    connect(&m_pass, &GatewayPass::stationDone, this, &Gateway::stationDone);
    connect(&m_pass, &GatewayPass::finished, this, &Gateway::endPass);
    connect(&m_pass, &GatewayPass::news, this, &Gateway::alertNews);
    if (config.alertWatch) {
        m_watch = std::make_unique<AlertWatch>(
            m_feed, std::move(config.stations), m_readings, m_shown,
            config.outDir + QLatin1Char('/') + ReportFolder(), config.now, *config.alertWatch);
        connect(m_watch.get(), &AlertWatch::news, this, &Gateway::alertNews);
    }
    if (m_contact.isEmpty())
        qCWarning(lcGateway).noquote()
            << QStringLiteral("no contact address given (%1): the weather service asks for one "
                              "in the User-Agent of every request")
                   .arg(m_contactSetting);
}

void Gateway::startPass() {
    // The pass lays the reply cache out anew, which must not happen under a request: while a
    // poll is under way, the cache in place serves this pass too, and the next one sweeps it.
    if (!m_api.busy())
        m_api.openCache();
    m_pass.start();
}

void Gateway::endPass() {
    // The details compare the pass before with this one, so the earlier outcomes are replaced only
    // afterwards.
    m_details = PassDetails(m_lastOutcomes, m_pass.outcomes(), m_pass.stale());
    m_lastOutcomes = m_pass.outcomes();
    if (m_watch)
        m_watch->start();
    emit passFinished();
}

const StationReadings* Gateway::readings(const QString& code) const {
    const auto found = m_readings.find(code);
    return found == m_readings.end() ? nullptr : &found->second;
}

QString Gateway::summary() const {
    QString line = PassSummary(m_pass.outcomes(), m_pass.stale());
    if (m_contact.isEmpty())
        line += QStringLiteral("; no contact address given (%1)").arg(m_contactSetting);
    return line;
}

} // namespace cirrovane::gateway
