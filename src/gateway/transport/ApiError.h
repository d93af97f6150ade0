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
    Network,     // no whole HTTP reply: refused, reset, unknown host, TLS, cut short
    RateLimited, // 429, or 503: the service asks to come back later
    ServerError, // any other 5xx
    HttpError,   // any other status the request failed with: 404, 400, ...
    Malformed,   // a reply whose body is not JSON
    TooLarge,    // a body over the bound, or one that decompresses too far
    Redirected,  // sent to another host, or round in circles
};

// Why the client itself ended a reply before it finished.
enum class Stop {
    None,
    Deadline,
    TooLarge, // the body grew (or was announced) past the bound
};

// What a finished reply showed.
struct ReplyFacts {
    Stop stoppedBy = Stop::None;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;       // Qt's words for `error`
    int httpStatus = 0;      // 0: no HTTP reply
    bool compressed = false; // sent with a Content-Encoding, which Qt decodes
    bool bodyIsJson = false;
    QString redirectTo; // where a redirect led: "https://elsewhere.example"
};

// What a request may take.
struct ReplyBounds {
    std::chrono::milliseconds timeout{20000};
    qint64 maxBody = 8 * 1024 * 1024;
    int maxRedirects = 5;
};

struct RetryRule {
    bool retry = false;            // tried again after a backoff, up to the retry limit
    bool honourRetryAfter = false; // the wait is at least what Retry-After asks
};

[[nodiscard]] ApiError ClassifyReply(const ReplyFacts& reply);

[[nodiscard]] RetryRule RetryRuleFor(ApiError error);

// "HTTP 404", "timed out after 20 s", "malformed JSON", "body over 8 MiB", or Qt's words for a
// network error.
[[nodiscard]] QString DescribeError(ApiError error, const ReplyFacts& reply,
                                    const ReplyBounds& bounds);

} // namespace cirrovane::gateway
