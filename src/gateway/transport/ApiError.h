#pragma once
// How a request to the weather API ended, and what follows from it. Every finished reply is
// classified by ClassifyReply alone; RetryRuleFor is the one table of what is tried again;
// DescribeError gives the words the pass summary uses.

#include <QNetworkReply>
#include <QString>
#include <chrono>

namespace cirrovane::gateway {

enum class ApiError {
    None,
    TimedOut,    // no whole reply before the deadline
    Network,     // no HTTP reply at all: refused, reset, unknown host, TLS
    RateLimited, // 429, or 503: the service asks to come back later
    ServerError, // any other 5xx
    HttpError,   // any other status the request failed with: 404, 400, ...
    Malformed,   // a reply whose body is not JSON
};

// What a finished reply showed.
struct ReplyFacts {
    bool timedOut = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int httpStatus = 0; // 0: no HTTP reply
    bool bodyIsJson = false;
};

struct RetryRule {
    bool retry = false;            // tried again after a backoff, up to the retry limit
    bool honourRetryAfter = false; // the wait is at least what Retry-After asks
};

[[nodiscard]] ApiError ClassifyReply(const ReplyFacts& reply);

[[nodiscard]] RetryRule RetryRuleFor(ApiError error);

// "HTTP 404", "timed out after 20 s", "malformed JSON", or Qt's words for a network error.
[[nodiscard]] QString DescribeError(ApiError error, int httpStatus,
                                    std::chrono::milliseconds timeout, const QString& networkText);

} // namespace cirrovane::gateway
