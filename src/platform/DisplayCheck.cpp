#include "DisplayCheck.h"

#include <QDir>
#include <QFileInfo>
#include <xcb/xcb.h>

namespace {
bool waylandReachable(const QProcessEnvironment& environment) {
    const QString name =
        environment.value(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    if (QDir::isAbsolutePath(name))
        return QFileInfo::exists(name);
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(name));
}
} // namespace

QString DisplayProblem(const QString& platform, const QString& display,
                       const QProcessEnvironment& environment,
                       const std::function<bool(const QString&)>& connectX) {
    QStringList candidates;
    const QString chosen =
        platform.isEmpty() ? environment.value(QStringLiteral("QT_QPA_PLATFORM")) : platform;
    for (const QString& entry : chosen.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        candidates.append(entry.section(QLatin1Char(':'), 0, 0).trimmed());
    if (candidates.isEmpty()) {
        // Qt's own order on Linux: Wayland in a Wayland session, else X11.
        if (environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland") ||
            !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
            candidates.append(QStringLiteral("wayland"));
        candidates.append(QStringLiteral("xcb"));
    }

    QString firstProblem;
    for (const QString& candidate : std::as_const(candidates)) {
        QString problem;
        if (candidate == QLatin1String("xcb")) {
            const QString name =
                display.isEmpty() ? environment.value(QStringLiteral("DISPLAY")) : display;
            if (name.isEmpty())
                problem = QStringLiteral("no display: DISPLAY is not set");
            else if (!connectX(name))
                problem = QStringLiteral("cannot connect to the X display %1").arg(name);
        } else if (candidate.startsWith(QLatin1String("wayland"))) {
            if (!waylandReachable(environment))
                problem = QStringLiteral("no Wayland display to connect to");
        }
        // Any other platform (offscreen, vnc, eglfs, ...) is Qt's to judge.
        if (problem.isEmpty())
            return {};
        if (firstProblem.isEmpty())
            firstProblem = problem;
    }
    return firstProblem;
}

bool CanConnectX(const QString& name) {
    xcb_connection_t* connection = xcb_connect(name.toLocal8Bit().constData(), nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return ok;
}
