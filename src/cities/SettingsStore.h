#pragma once

#include <QList>
#include <QSettings>
#include <QString>
#include <utility>

// The user's stored choices: text values under the section "Cirrovane" of an INI file,
// by default the per-user one of organisation "Melkora", application "Cirrovane".
class SettingsStore {
public:
    // An empty path means the user's own configuration file.
    explicit SettingsStore(const QString& iniFile = {});

    // The stored value as text; "" for a key that was never written.
    [[nodiscard]] QString ReadSetting(const QString& key) const;
    void WriteSetting(const QString& key, const QString& value);
    // Writes every pair, then saves the file once. The file is replaced in one step under a
    // lock, so a kill at any moment leaves all of the old values or all of the new ones,
    // and two copies of the application never interleave their writes.
    void WriteSettings(const QList<std::pair<QString, QString>>& values);

private:
    QSettings m_settings;
};
