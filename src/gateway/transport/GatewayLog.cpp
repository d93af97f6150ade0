#include "GatewayLog.h"

namespace cirrovane::gateway {

Q_LOGGING_CATEGORY(lcGateway, "cirrovane.gateway", QtInfoMsg)

} // namespace cirrovane::gateway
