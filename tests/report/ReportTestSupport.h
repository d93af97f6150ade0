#pragma once
// Small bridges between the byte strings of the report readers and Qt Test.

#include <QByteArray>
#include <optional>
#include <string>
#include <string_view>

namespace cirrovane::test {

[[nodiscard]] inline QByteArray bytes(std::string_view s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// An absent text prints as "<absent>", so one column can hold both cases.
[[nodiscard]] inline QByteArray orAbsent(const std::optional<std::string>& s) {
    return s ? bytes(*s) : QByteArray("<absent>");
}

[[nodiscard]] inline std::string_view view(const QByteArray& b) {
    return {b.constData(), static_cast<std::size_t>(b.size())};
}

} // namespace cirrovane::test
