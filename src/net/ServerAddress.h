#pragma once

#include <QString>

struct ServerAddress {
    QString host;
    quint16 port = 70;
};

// "host", "host:port" or "[v6-address]:port"; the port is 70 when absent or unusable.
[[nodiscard]] ServerAddress ParseServerAddress(const QString& text);

// The weather server: $CIRROVANE_SERVER when set, else the host chosen at build time.
[[nodiscard]] ServerAddress WeatherServer();
