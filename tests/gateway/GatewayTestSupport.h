#pragma once
// What the gateway tests share: the fixtures' folder, the moment the passes run at, and
// reading files back.

#include "TestFiles.h"

#include <QDateTime>
#include <QString>

namespace gateway_test {

inline const QString kData = cirrovane::test::FixturePath(QStringLiteral("gateway"));
// 3 PM in Springfield on Thursday 24 December 2026.
inline const QDateTime kNow =
    QDateTime::fromString(QStringLiteral("2026-12-24T21:00:00Z"), Qt::ISODate);

using cirrovane::test::ReadFile;

} // namespace gateway_test
