#pragma once
// What the gateway tests share: the fixtures' folder, the moment the passes run at, and
// reading a written report back.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

namespace gateway_test {

inline const QString kData = QStringLiteral(CIRROVANE_TEST_DATA "/gateway");
// 3 PM in Springfield on Thursday 24 December 2026.
inline const QDateTime kNow =
    QDateTime::fromString(QStringLiteral("2026-12-24T21:00:00Z"), Qt::ISODate);

inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace gateway_test
