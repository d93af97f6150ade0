#pragma once

#include <QString>
#include <utility>

struct ServerAddress {
    ServerAddress(QString host = {}, quint16 port = 70, QString error = {})
        : host(std::move(host)), port(port), error(std::move(error)) {}

    QString host;
    quint16 port;
    // Set when the address given cannot be used; nothing is then connected to.
    QString error;
};

// "host", "host:port" or "[v6-address]:port"; the port is 70 when absent. A port that is
// not a whole number from 1 to 65535 ("host:0", "host:abc", "host:") sets `error`.
[[nodiscard]] ServerAddress ParseServerAddress(const QString& text);

// The weather server: $CIRROVANE_SERVER when set, else the host chosen at build time. A bad
// setting's error names the variable and its value.
[[nodiscard]] ServerAddress WeatherServer();
