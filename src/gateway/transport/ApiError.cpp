#include "ApiError.h"

#include <array>
#include <utility>

namespace cirrovane::gateway {

namespace {

// A timeout is not retried: the pass would outlast its deadline. A client error or a refused
// connection would only fail again.
constexpr std::array<std::pair<ApiError, RetryRule>, 7> kRetryPolicy{{
    {ApiError::None, {false, false}},
    {ApiError::TimedOut, {false, false}},
    {ApiError::Network, {false, false}},
    {ApiError::RateLimited, {true, true}},
    {ApiError::ServerError, {true, false}},
    {ApiError::HttpError, {false, false}},
    {ApiError::Malformed, {true, false}},
}};

} // namespace

ApiError ClassifyReply(const ReplyFacts& reply) {
    if (reply.timedOut)
        return ApiError::TimedOut;
    if (reply.httpStatus == 429 || reply.httpStatus == 503)
        return ApiError::RateLimited;
    if (reply.httpStatus >= 500)
        return ApiError::ServerError;
    if (reply.httpStatus == 0)
        return ApiError::Network;
    if (reply.error != QNetworkReply::NoError)
        return ApiError::HttpError;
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

QString DescribeError(ApiError error, int httpStatus, std::chrono::milliseconds timeout,
                      const QString& networkText) {
    switch (error) {
    case ApiError::None:
        return {};
    case ApiError::TimedOut:
        return QStringLiteral("timed out after %1 s")
            .arg(std::chrono::duration<double>(timeout).count());
    case ApiError::Network:
        return networkText;
    case ApiError::RateLimited:
    case ApiError::ServerError:
    case ApiError::HttpError:
        return QStringLiteral("HTTP %1").arg(httpStatus);
    case ApiError::Malformed:
        return QStringLiteral("malformed JSON");
    }
    return {};
}

} // namespace cirrovane::gateway
