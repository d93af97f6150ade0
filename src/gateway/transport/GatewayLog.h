#pragma once
// What the gateway tells its operator besides each pass's summary line: retries, caches it
// cannot write, a missing contact address. It goes to stderr, which a system service's
// journal takes; QT_LOGGING_RULES="cirrovane.gateway.debug=true" adds a line a request.

#include <QLoggingCategory>

namespace cirrovane::gateway {

Q_DECLARE_LOGGING_CATEGORY(lcGateway)

} // namespace cirrovane::gateway
