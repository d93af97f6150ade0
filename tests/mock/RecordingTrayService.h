#pragma once

#include "TrayService.h"

#include <QList>
#include <QString>

// Records every call to the notification area: "add <tip>", "modify <tip>", "remove".
class RecordingTrayService final : public TrayService {
public:
    void add(const QIcon& icon, const QString& tip) override {
        lastIcon = icon;
        calls << QStringLiteral("add ") + tip;
    }
    void modify(const QIcon& icon, const QString& tip) override {
        lastIcon = icon;
        calls << QStringLiteral("modify ") + tip;
    }
    void remove() override { calls << QStringLiteral("remove"); }

    QList<QString> calls;
    QIcon lastIcon;
};
