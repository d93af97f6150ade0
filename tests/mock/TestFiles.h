#pragma once
// Reading the files tests compare with: fixtures under tests/data, the shipped data files and
// files the code under test wrote. Bytes come back exactly as stored (CR LF kept, nothing
// decoded).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace cirrovane::test {

// tests/data/<relative>.
[[nodiscard]] inline QString FixturePath(const QString& relative) {
    return QStringLiteral(CIRROVANE_TEST_DATA "/") + relative;
}

// The whole file. One that cannot be read comes back empty with a warning naming it, so the
// check that uses it fails with the reason in the log.
[[nodiscard]] inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("cannot read %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return {};
    }
    return file.readAll();
}

// A fixture from tests/data.
[[nodiscard]] inline QByteArray ReadFixture(const QString& relative) {
    return ReadFile(FixturePath(relative));
}

} // namespace cirrovane::test
