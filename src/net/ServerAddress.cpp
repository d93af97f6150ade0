#include "ServerAddress.h"

#include <QtGlobal>
#include <algorithm>

ServerAddress ParseServerAddress(const QString& text) {
    ServerAddress address;
    const QString t = text.trimmed();
    QString portText;
    bool hasPort = false;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        address.host = t.mid(1, close < 0 ? -1 : close - 1);
        hasPort = close >= 0 && t.mid(close + 1).startsWith(QLatin1Char(':'));
        if (hasPort)
            portText = t.mid(close + 2);
    } else if (t.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = t.indexOf(QLatin1Char(':'));
        address.host = t.left(colon);
        portText = t.mid(colon + 1);
        hasPort = true;
    } else {
        address.host = t; // a bare IPv6 address or a plain name
    }
    if (!hasPort)
        return address;
    // A typo in the port must not quietly fetch from port 70, where some other service
    // may answer.
    bool ok = false;
    const uint port = portText.toUInt(&ok);
    const bool digitsOnly = std::all_of(portText.cbegin(), portText.cend(),
                                        [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (ok && digitsOnly && port > 0 && port <= 65535)
        address.port = static_cast<quint16>(port);
    else
        address.error =
            QStringLiteral("the port \"%1\" is not a number from 1 to 65535").arg(portText);
    return address;
}

ServerAddress WeatherServer() {
    const QString configured = qEnvironmentVariable("CIRROVANE_SERVER");
    if (configured.isEmpty())
        return ParseServerAddress(QStringLiteral(CIRROVANE_DEFAULT_SERVER));
    ServerAddress address = ParseServerAddress(configured);
    if (!address.error.isEmpty())
        address.error = QStringLiteral("CIRROVANE_SERVER=%1 cannot be used: %2.")
                            .arg(configured, address.error);
    return address;
}
