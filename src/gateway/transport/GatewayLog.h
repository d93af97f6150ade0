#pragma once
// What the gateway tells its operator besides each pass's summary line: retries, caches it
// cannot write, a missing contact address. It goes to stderr, which a system service's
// journal takes; QT_LOGGING_RULES="cirrovane.gateway.debug=true" adds a line a request.

#include <QLoggingCategory>
#include <QString>

namespace cirrovane::gateway {

Q_DECLARE_LOGGING_CATEGORY(lcGateway)

// The longest line the gateway writes: `systemctl status` and a terminal show it whole. Lines
// carry the service's own words (error titles, alert headlines, URLs), so every line is cut
// here whatever it holds.
inline constexpr qsizetype kLongestLogLine = 500;

// `line` as written: at most kLongestLogLine characters, ending "..." when cut, and any line
// break or other control character within it made a space, so one message is one line.
[[nodiscard]] QString LogLine(const QString& line);

} // namespace cirrovane::gateway
