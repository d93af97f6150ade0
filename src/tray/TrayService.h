#pragma once

#include <QIcon>
#include <QString>
#include <functional>

// The desktop's notification area as the tray window sees it: one icon, identified by its
// owner and the number 1, that can be added, replaced and removed. Mouse activity on the
// icon arrives through onNotify as the classic mouse message numbers:
// 513 left press, 514 left release, 515 left double-click,
// 516 right press, 517 right release, 518 right double-click.
class TrayService {
public:
    virtual ~TrayService() = default;
    virtual void add(const QIcon& icon, const QString& tip) = 0;
    virtual void modify(const QIcon& icon, const QString& tip) = 0;
    virtual void remove() = 0;

    std::function<void(int message)> onNotify;
};
