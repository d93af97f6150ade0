#include "ServerAddress.h"

#include <QtGlobal>

ServerAddress ParseServerAddress(const QString& text)
{
    ServerAddress address;
    const QString t = text.trimmed();
    QString portText;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        address.host = t.mid(1, close < 0 ? -1 : close - 1);
        if (close >= 0 && t.mid(close + 1).startsWith(QLatin1Char(':')))
            portText = t.mid(close + 2);
    } else if (t.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = t.indexOf(QLatin1Char(':'));
        address.host = t.left(colon);
        portText = t.mid(colon + 1);
    } else {
        address.host = t; // a bare IPv6 address or a plain name
    }
    bool ok = false;
    const uint port = portText.toUInt(&ok);
    if (ok && port > 0 && port <= 65535)
        address.port = static_cast<quint16>(port);
    return address;
}

ServerAddress WeatherServer()
{
    const QString configured = qEnvironmentVariable("CIRROVANE_SERVER");
    return ParseServerAddress(configured.isEmpty() ? QStringLiteral(CIRROVANE_DEFAULT_SERVER)
                                                   : configured);
}
