#include "GatewayLog.h"

namespace cirrovane::gateway {

Q_LOGGING_CATEGORY(lcGateway, "cirrovane.gateway", QtInfoMsg)

QString LogLine(const QString& line) {
    QString out = line;
    for (QChar& c : out) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    if (out.size() > kLongestLogLine) {
        out.truncate(kLongestLogLine - 3);
        // Never half of a surrogate pair.
        if (!out.isEmpty() && out.back().isHighSurrogate())
            out.chop(1);
        out += QStringLiteral("...");
    }
    return out;
}

} // namespace cirrovane::gateway
