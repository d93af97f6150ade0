/*
 * Keeps, by station code, the alerts already told, each as its event, its end and a hash of all
 * its fields. These are stored as sorted tab-separated lines in one settings value. The
 * constructor loads that value. take matches a report's alerts to the city's list by event and
 * returns New, Updated (the hash differs) and Ended changes, then replaces the list. keepOnly
 * drops cities. Both call save only after a change, and save writes only when the text differs
 * from the stored one.
 */
#include "AnnouncedAlerts.h"

#include "SettingsStore.h"

#include <QCryptographicHash>
#include <QStringList>
#include <algorithm>

namespace {

const QString kSetting = QStringLiteral("AnnouncedAlerts");

QString Latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The same for an alert told again unchanged, in this run or the next.
QString Fingerprint(const cirrovane::Alert& a) {
    // A NUL after each field keeps "ab"+"c" and "a"+"bc" apart. The Immediate flag is hashed last,
    // and the first 20 hex digits are kept.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const std::string* field :
         {&a.Event, &a.Severity, &a.Until, &a.Headline, &a.Description, &a.Instruction}) {
        hash.addData(QByteArrayView(field->data(), qsizetype(field->size())));
        hash.addData(QByteArrayView("\0", 1));
    }
    hash.addData(QByteArrayView(a.Immediate ? "1" : "0"));
    return QString::fromLatin1(hash.result().toHex().left(20));
}

} // namespace

// Stored as one line a told alert: code, event, end and fingerprint, tab-separated. Events and
// ends are single lines of a report, without tabs.
AnnouncedAlerts::AnnouncedAlerts(SettingsStore& settings) : m_settings(settings) {
    // Lines without exactly four fields, or with an empty code or event, are skipped. A loaded
    // alert holds only its event and end.
    for (const QString& line : m_settings.ReadSetting(kSetting).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 4 || fields[0].isEmpty() || fields[1].isEmpty())
            continue;
        Told told;
        told.alert.Event = fields[1].toLatin1().toStdString();
        told.alert.Until = fields[2].toLatin1().toStdString();
        told.fingerprint = fields[3];
        m_told[fields[0]].append(told);
    }
}

void AnnouncedAlerts::save() {
    QStringList lines;
    for (auto city = m_told.cbegin(); city != m_told.cend(); ++city)
        for (const Told& told : *city)
            lines << QStringList{city.key(), Latin1(told.alert.Event), Latin1(told.alert.Until),
                                 told.fingerprint}
                         .join(u'\t');
    // Sorting makes the text independent of the hash's iteration order, so unchanged alerts match
    // the stored value and skip the write.
    lines.sort(); // the same alerts, the same text
    const QString value = lines.join(u'\n');
    if (value != m_settings.ReadSetting(kSetting))
        m_settings.WriteSetting(kSetting, value);
}

QList<AnnouncedAlerts::Change> AnnouncedAlerts::take(const QString& code,
                                                     const std::vector<cirrovane::Alert>& alerts) {
    // A copy: each matched entry is erased from it, so what remains afterwards has ended.
    QList<Told> before = m_told.value(code);
    QList<Told> now;
    QList<Change> changes;
    for (const cirrovane::Alert& alert : alerts) {
        const auto same = [&alert](const Told& t) { return t.alert.Event == alert.Event; };
        // A second alert with an event already seen is ignored entirely: it is not new, not
        // compared and not kept.
        if (std::any_of(now.cbegin(), now.cend(), same))
            continue;
        const Told told{alert, Fingerprint(alert)};
        const auto was = std::find_if(before.begin(), before.end(), same);
        if (was == before.end())
            changes.append({Change::Kind::New, Latin1(alert.Event), alert, {}});
        else if (was->fingerprint != told.fingerprint)
            changes.append({Change::Kind::Updated, Latin1(alert.Event), alert, was->alert});
        // Erased so a matched alert is not reported as ended. After a restart, the `before` of an
        // Updated change carries only the event and end.
        if (was != before.end())
            before.erase(was);
        now.append(told);
    }
    for (const Told& ended : before)
        changes.append({Change::Kind::Ended, Latin1(ended.alert.Event), ended.alert, {}});
    // A city left without alerts is removed, so the map holds no empty lists.
    if (now.isEmpty())
        m_told.remove(code);
    else
        m_told.insert(code, now);
    if (!changes.isEmpty())
        save();
    return changes;
}

void AnnouncedAlerts::keepOnly(const QList<QString>& codes) {
    const qsizetype count = m_told.size();
    // Saves only when a city was actually dropped.
    m_told.removeIf([&codes](const auto& city) { return !codes.contains(city.key()); });
    if (m_told.size() != count)
        save();
}
