#include "StatusText.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace {

using namespace std::chrono_literals;

// The locale's short time to the minute (the C locale's own has seconds), with the short
// date in front when `t` is not today.
QString shortTime(const QDateTime& t, const QDateTime& now) {
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(QRegularExpression(QStringLiteral("[:.]s+")));
    const QString time = QLocale().toString(t.time(), format);
    if (t.date() == now.date())
        return time;
    return QLocale().toString(t.date(), QLocale::ShortFormat) + QLatin1Char(' ') + time;
}

// "3 h old", or "2 days old" from two days on.
QString age(const QDateTime& readAt, const QDateTime& now) {
    const auto hours =
        std::chrono::duration_cast<std::chrono::hours>(std::chrono::seconds(readAt.secsTo(now)))
            .count();
    if (hours < 48)
        return QStringLiteral("%1 h old").arg(hours);
    return QStringLiteral("%1 days old").arg(hours / 24);
}

// "; readings from 10:32, 3 h old", with the day alone when it is not today: beside the age,
// that says enough.
QString readingsFrom(const QDateTime& t, const QDateTime& now) {
    const QString from = t.date() == now.date()
                             ? shortTime(t, now)
                             : QLocale().toString(t.date(), QLocale::ShortFormat);
    return QStringLiteral("; readings from %1, %2").arg(from, age(t, now));
}

} // namespace

bool IsOldReading(const QDateTime& readAt, const QDateTime& now, std::chrono::seconds staleAfter) {
    return readAt.isValid() && readAt.secsTo(now) > staleAfter.count();
}

std::chrono::seconds StaleAfter(std::chrono::minutes interval) {
    return std::max<std::chrono::seconds>(2 * interval, 2h);
}

QString RefreshFailureText(const RefreshFailure& failure, const QDateTime& now) {
    // Old readings say their age in place of the update's time, which leaves room for it.
    const bool old = IsOldReading(failure.oldestReading, now, failure.staleAfter);
    const QString at = old ? QString() : QStringLiteral(" at ") + shortTime(failure.at, now);
    QString text;
    if (failure.notReached)
        text = QStringLiteral("Server not reached") + at;
    else if (failure.cities == 1)
        text = QStringLiteral("No new report for ") + failure.code + at;
    else
        text = QStringLiteral("%1 cities not updated").arg(failure.cities) + at;
    if (old)
        return text + readingsFrom(failure.oldestReading, now);
    if (failure.oldestReading.isValid())
        return text + QStringLiteral("; readings from ") + shortTime(failure.oldestReading, now);
    const qint64 soon = now.secsTo(failure.nextTry);
    if (soon < 60)
        return text + QStringLiteral("; next try in %1 s").arg(std::max<qint64>(soon, 0));
    return text + QStringLiteral("; next try at ") + shortTime(failure.nextTry, now);
}

QString OldReportsText(const OldReports& old, const QDateTime& now) {
    const QString text = old.cities == 1 ? QStringLiteral("Old report for ") + old.code
                                         : QStringLiteral("%1 old reports").arg(old.cities);
    return text + readingsFrom(old.oldestReading, now);
}

QString TrayTip(const QString& conditions, const QString& temperature, const QDateTime& readAt,
                const QDateTime& now, std::chrono::seconds staleAfter) {
    const QString tip = conditions + QStringLiteral(", ") + temperature;
    if (!IsOldReading(readAt, now, staleAfter))
        return tip;
    return tip +
           QStringLiteral("; readings from %1, %2").arg(shortTime(readAt, now), age(readAt, now));
}
