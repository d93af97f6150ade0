#include "AppIcon.h"

#include "AppIconEngine.h"

#include <QString>

// The icon lives in a static library, whose registration the linker would drop unless
// something names it.
static void registerIconResources() {
    Q_INIT_RESOURCE(cirrovane);
}

QIcon AppIcon() {
    static const bool registered = (registerIconResources(), true);
    Q_UNUSED(registered);

    auto* engine = new AppIconEngine(QStringLiteral(":/icons/cirrovane.svg"));
    engine->addFixed(QPixmap(QStringLiteral(":/icons/cirrovane-16.png")));
    engine->addFixed(QPixmap(QStringLiteral(":/icons/cirrovane-32.png")));
    return QIcon(engine);
}
