#include "WidgetMix.h"

#include <QAbstractScrollArea>
#include <QMap>
#include <QMenu>
#include <QStringList>
#include <QWidget>
#include <utility>

const QStringList& MixClasses() {
    static const QStringList classes{
        QStringLiteral("QPlainTextEdit"), QStringLiteral("QTextEdit"),
        QStringLiteral("QRadioButton"),   QStringLiteral("QPushButton"),
        QStringLiteral("QCheckBox"),      QStringLiteral("QLineEdit"),
        QStringLiteral("QLabel"),         QStringLiteral("QMenu"),
        QStringLiteral("QFrame"),         QStringLiteral("QWidget")};
    return classes;
}

namespace {

QString MixClass(const QWidget& w) {
    for (const QMetaObject* m = w.metaObject(); m; m = m->superClass()) {
        const QString name = QLatin1String(m->className());
        if (MixClasses().contains(name))
            return name;
    }
    return QStringLiteral("QWidget");
}

void Count(const QWidget& window, const QWidget& parent,
           QMap<QString, std::pair<int, int>>& counts) {
    for (const QObject* child : parent.children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (!w)
            continue;
        auto& [visible, hidden] = counts[MixClass(*w)];
        ++(w->isVisibleTo(&window) ? visible : hidden);
        if (!qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QMenu*>(w))
            Count(window, *w, counts);
    }
}

} // namespace

QString WidgetMix(const QWidget& window) {
    QMap<QString, std::pair<int, int>> counts;
    Count(window, window, counts);
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts << QStringLiteral("%1:%2:%3").arg(it.key()).arg(it->first).arg(it->second);
    return parts.join(QLatin1Char(','));
}
