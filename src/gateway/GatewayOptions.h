#pragma once
// The gateway's command line.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <optional>

namespace cirrovane::gateway {

inline constexpr const char* kDefaultApi = "https://api.weather.gov";
// Twice a minute: a warning is in its report within the minute.
inline constexpr std::chrono::seconds kDefaultAlertWatch{30};

struct GatewayOptions {
    QString outDir;
    QUrl api{QString::fromLatin1(kDefaultApi)};
    QStringList stations;                      // empty: every city of the list
    std::optional<std::chrono::seconds> every; // absent: one pass
    // The alerts polled this often beside the passes of --every; absent: not watched.
    std::optional<std::chrono::seconds> alertWatch = kDefaultAlertWatch;
    QString contact;
    QString locationsFile; // empty: the shipped city list
    QString stationsFile;  // empty: the shipped station-id list
};

struct ParsedOptions {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Error;
    GatewayOptions options;
    QString text; // the help, version or error text
};

// The longest --every: beyond it a timer's milliseconds would not fit, and a service that
// passes less than daily serves no weather.
inline constexpr std::chrono::hours kLongestInterval{24};

// "10m", "90s", "1h", "600" (seconds); at least one second, at most kLongestInterval.
[[nodiscard]] std::optional<std::chrono::seconds> ParseInterval(const QString& text);

// `arguments` includes the program name first.
[[nodiscard]] ParsedOptions ParseGatewayOptions(const QStringList& arguments);

} // namespace cirrovane::gateway
