#include "DesignFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QStringList>

namespace {
QFont Resolve(const QString& family, int pointSize) {
    static const bool substituted = [] {
        QFont::insertSubstitutions(
            QStringLiteral("MS Sans Serif"),
            QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(
            QStringLiteral("Courier New"),
            QStringList{QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
        return true;
    }();
    Q_UNUSED(substituted);

    QFont font(family, pointSize);
    if (QFontInfo(font).exactMatch() || QFontDatabase::hasFamily(family))
        return font;
    for (const QString& stand : QFont::substitutes(family)) {
        if (QFontDatabase::hasFamily(stand))
            return QFont(stand, pointSize);
    }
    const bool mono = family.contains(QLatin1String("Courier"), Qt::CaseInsensitive);
    QFont fallback =
        QFontDatabase::systemFont(mono ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
    fallback.setPointSize(pointSize);
    fallback.setWeight(QFont::Normal);
    return fallback;
}
} // namespace

QFont DesignFont(const QString& family, int pointSize) {
    // Every lookup asks fontconfig; the window asks for the same few faces dozens of times.
    static QHash<QPair<QString, int>, QFont> resolved;
    const QPair<QString, int> key(family, pointSize);
    auto found = resolved.constFind(key);
    if (found == resolved.cend())
        found = resolved.insert(key, Resolve(family, pointSize));
    return *found;
}
