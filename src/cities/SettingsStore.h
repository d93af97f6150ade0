#pragma once

#include <QSettings>
#include <QString>

// The user's stored choices: text values under the section "Cirrovane" of an INI file,
// by default the per-user one of organisation "Melkora", application "Cirrovane".
class SettingsStore {
public:
    // An empty path means the user's own configuration file.
    explicit SettingsStore(const QString& iniFile = {});

    // The stored value as text; "" for a key that was never written.
    [[nodiscard]] QString ReadSetting(const QString& key) const;
    void WriteSetting(const QString& key, const QString& value);

private:
    QSettings m_settings;
};
