#pragma once

#include <QEvent>
#include <QMap>
#include <QObject>
#include <QString>

// Counts the paint events each widget receives while installed on the application: where
// the painting inside a cycle comes from.
class PaintCounter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints[watched->objectName().isEmpty()
                         ? QString::fromLatin1(watched->metaObject()->className())
                         : watched->objectName()];
        return false;
    }

    QMap<QString, int> paints;
};
