#pragma once

#include <QFont>
#include <QString>

// The layout names classic Windows faces. Where they are missing, metric-compatible
// Debian fonts stand in, and failing those the system's sans-serif or monospace face
// at the same point size.
[[nodiscard]] QFont DesignFont(const QString& family, int pointSize);
