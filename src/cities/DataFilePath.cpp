/*
 * Finds a shipped data file beside the executable, then in the installed share folder, and
 * otherwise returns the path beside the executable.
 */
#include "DataFilePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString DataFilePath(const QString& name) {
    const QDir appDir(QCoreApplication::applicationDirPath());
    const QString beside = appDir.filePath(name);
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed =
        QDir::cleanPath(appDir.filePath(QStringLiteral("../share/cirrovane/") + name));
    return QFileInfo::exists(installed) ? installed : beside;
}
