#include "DesignFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

QFont DesignFont(const QString& family, int pointSize)
{
    static const bool substituted = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), QStringList
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(QStringLiteral("Courier New"), QStringList
                                   {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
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
    QFont fallback = QFontDatabase::systemFont(mono ? QFontDatabase::FixedFont
                                                    : QFontDatabase::GeneralFont);
    fallback.setPointSize(pointSize);
    fallback.setWeight(QFont::Normal);
    return fallback;
}
