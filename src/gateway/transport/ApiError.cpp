#include "ApiError.h"

#include <array>
#include <utility>

namespace cirrovane::gateway {

namespace {

// A timeout is not retried: the pass would outlast its deadline. A client error, a refused
// connection, a body too large or a redirect not followed would only end the same way again.
constexpr std::array<std::pair<ApiError, RetryRule>, 9> kRetryPolicy{{
    {ApiError::None, {false, false}},
    {ApiError::TimedOut, {false, false}},
    {ApiError::Network, {false, false}},
    {ApiError::RateLimited, {true, true}},
    {ApiError::ServerError, {true, false}},
    {ApiError::HttpError, {false, false}},
    {ApiError::Malformed, {true, false}},
    {ApiError::TooLarge, {false, false}},
    {ApiError::Redirected, {false, false}},
}};

QString MiB(qint64 bytes) {
    return QStringLiteral("%1 MiB").arg(double(bytes) / (1024.0 * 1024.0));
}

} // namespace

ApiError ClassifyReply(const ReplyFacts& reply) {
    switch (reply.stoppedBy) {
    case Stop::Deadline:
        return ApiError::TimedOut;
    case Stop::TooLarge:
        return ApiError::TooLarge;
    case Stop::None:
        break;
    }
    if (reply.error == QNetworkReply::TooManyRedirectsError ||
        reply.error == QNetworkReply::InsecureRedirectError)
        return ApiError::Redirected;
    // Qt stops a compressed body that expands far beyond its size, or does not decompress.
    if (reply.compressed && reply.error == QNetworkReply::UnknownContentError)
        return ApiError::TooLarge;
    if (reply.httpStatus == 429 || reply.httpStatus == 503)
        return ApiError::RateLimited;
    if (reply.httpStatus >= 500)
        return ApiError::ServerError;
    if (reply.httpStatus >= 400)
        return ApiError::HttpError;
    // No status, or a status that is not a failure with a reply that failed all the same:
    // the connection broke, the body was cut short, the protocol was broken.
    if (reply.httpStatus == 0 || reply.error != QNetworkReply::NoError)
        return ApiError::Network;
    if (!reply.bodyIsJson)
        return ApiError::Malformed;
    return ApiError::None;
}

RetryRule RetryRuleFor(ApiError error) {
    for (const auto& [kind, rule] : kRetryPolicy) {
        if (kind == error)
            return rule;
    }
    return {};
}

QString DescribeError(ApiError error, const ReplyFacts& reply, const ReplyBounds& bounds) {
    switch (error) {
    case ApiError::None:
        return {};
    case ApiError::TimedOut:
        return QStringLiteral("timed out after %1 s")
            .arg(std::chrono::duration<double>(bounds.timeout).count());
    case ApiError::Network:
        return reply.errorText;
    case ApiError::RateLimited:
    case ApiError::ServerError:
    case ApiError::HttpError:
        return QStringLiteral("HTTP %1").arg(reply.httpStatus);
    case ApiError::Malformed:
        return QStringLiteral("malformed JSON");
    case ApiError::TooLarge:
        if (reply.stoppedBy == Stop::TooLarge)
            return QStringLiteral("body over %1, not read").arg(MiB(bounds.maxBody));
        // Qt 6.4 says "Decompression failed: " with no detail when it stops a body for
        // expanding too far, and gives zlib's words when the data is corrupt.
        if (const QString detail = reply.errorText.section(QLatin1Char(':'), 1).trimmed();
            !detail.isEmpty())
            return QStringLiteral("compressed body cannot be decoded: ") + detail;
        return QStringLiteral("compressed body refused: it expands too far (a decompression "
                              "bomb)");
    case ApiError::Redirected:
        if (reply.error == QNetworkReply::InsecureRedirectError)
            return QStringLiteral("redirected to %1, another host: not followed")
                .arg(reply.redirectTo);
        if (reply.error == QNetworkReply::TooManyRedirectsError)
            return QStringLiteral("more than %1 redirects (a redirect loop)")
                .arg(bounds.maxRedirects);
        return QStringLiteral("redirect refused: ") + reply.errorText;
    }
    return {};
}

} // namespace cirrovane::gateway
