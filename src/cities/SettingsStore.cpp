/*
 * Wraps one INI QSettings store, either the user-scope default or a given file, with every key
 * under the Cirrovane/ group. Every write syncs to storage at once.
 */
#include "SettingsStore.h"

#include <QStringList>

namespace {

const QString kSection = QStringLiteral("Cirrovane/");

} // namespace

SettingsStore::SettingsStore(const QString& iniFile)
    : m_settings(iniFile.isEmpty()
                     ? QSettings(QSettings::IniFormat, QSettings::UserScope,
                                 QStringLiteral("Melkora"), QStringLiteral("Cirrovane"))
                     : QSettings(iniFile, QSettings::IniFormat)) {}

QString SettingsStore::ReadSetting(const QString& key) const {
    const QVariant value = m_settings.value(kSection + key);
    // A hand-edited value with unquoted commas comes back from the INI reader as a list.
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList) {
        QStringList parts;
        for (const QVariant& part : value.toList())
            parts << part.toString();
        return parts.join(QStringLiteral(", "));
    }
    return value.toString();
}

void SettingsStore::WriteSetting(const QString& key, const QString& value) {
    m_settings.setValue(kSection + key, value);
    m_settings.sync();
}

// A single sync after all the values, so the whole list is written in one save.
void SettingsStore::WriteSettings(const QList<std::pair<QString, QString>>& values) {
    for (const auto& [key, value] : values)
        m_settings.setValue(kSection + key, value);
    m_settings.sync();
}
