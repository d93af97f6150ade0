#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <functional>

// Why no window can be opened, or an empty text when one can (or when it cannot be told
// beforehand). Qt's X11 plugin aborts the process when it finds no display, so this is
// asked first. `platform` and `display` are Qt's -platform and -display arguments;
// `connectX` tries an X display by name.
[[nodiscard]] QString DisplayProblem(const QString& platform, const QString& display,
                                     const QProcessEnvironment& environment,
                                     const std::function<bool(const QString&)>& connectX);

// Opens and closes a connection to the X display `name`.
[[nodiscard]] bool CanConnectX(const QString& name);
