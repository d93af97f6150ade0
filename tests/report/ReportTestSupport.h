#pragma once
// Small bridges between the byte strings of the report readers and Qt Test.

#include <QByteArray>
#include <QFile>
#include <QString>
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

// A fixture from tests/data/reports, byte for byte (CR LF kept).
[[nodiscard]] inline QByteArray reportFixture(const QString& name) {
    QFile file(QStringLiteral(CIRROVANE_TEST_DATA "/reports/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace cirrovane::test
