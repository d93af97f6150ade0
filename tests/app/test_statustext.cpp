#include "StatusText.h"

#include <QLocale>
#include <QTest>

// The status line's and the tray tooltip's texts for the updates by themselves.
class TestStatusText : public QObject {
    Q_OBJECT
private slots:
    void refreshFailure_data();
    void refreshFailure();
    void oldReports_data();
    void oldReports();
    void trayTip_data();
    void trayTip();
};

namespace {
using namespace std::chrono_literals;
const QDateTime kNow(QDate(2026, 12, 14), QTime(9, 40, 32));
} // namespace

void TestStatusText::refreshFailure_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("notReached");
    QTest::addColumn<int>("cities");
    QTest::addColumn<QDateTime>("oldest"); // invalid: the rows have no reading
    QTest::addColumn<int>("nextTry");      // seconds after now
    QTest::addColumn<QString>("text");

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QDateTime nineThirty(kNow.date(), QTime(9, 30, 59));
    QTest::newRow("server down") << us << true << 2 << nineThirty << 0
                                 << "Server not reached at 9:40 AM; readings from 9:30 AM";
    QTest::newRow("one city") << us << false << 1 << nineThirty << 0
                              << "No new report for SPI at 9:40 AM; readings from 9:30 AM";
    QTest::newRow("two cities") << us << false << 2 << nineThirty << 0
                                << "2 cities not updated at 9:40 AM; readings from 9:30 AM";
    QTest::newRow("no reading yet") << us << false << 1 << QDateTime() << 80
                                    << "No new report for SPI at 9:40 AM; next try at 9:41 AM";
    QTest::newRow("next try within the minute")
        << us << false << 2 << QDateTime() << 20
        << "2 cities not updated at 9:40 AM; next try in 20 s";
    QTest::newRow("reading of yesterday")
        << us << true << 1 << QDateTime(kNow.date().addDays(-1), QTime(23, 50)) << 0
        << "Server not reached; readings from 12/13/26, 9 h old";
    QTest::newRow("two hours exactly") << us << true << 1 << kNow.addSecs(-2 * 3600) << 0
                                       << "Server not reached at 9:40 AM; readings from 7:40 AM";
    QTest::newRow("just past two hours") << us << true << 1 << kNow.addSecs(-2 * 3600 - 1) << 0
                                         << "Server not reached; readings from 7:40 AM, 2 h old";
    QTest::newRow("days old") << us << true << 1 << kNow.addDays(-3) << 0
                              << "Server not reached; readings from 12/11/26, 3 days old";
    // A wall clock set back puts the reading after now: it is not old.
    QTest::newRow("reading after now") << us << true << 1 << kNow.addSecs(3600) << 0
                                       << "Server not reached at 9:40 AM; readings from 10:40 AM";
    // The C locale's short time has seconds; the status line has no room for them.
    QTest::newRow("C locale") << QLocale::c() << true << 1 << nineThirty << 0
                              << "Server not reached at 09:40; readings from 09:30";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << false << 3
                            << QDateTime() << 80
                            << "3 cities not updated at 09:40; next try at 09:41";
}

void TestStatusText::refreshFailure() {
    QFETCH(QLocale, locale);
    QFETCH(bool, notReached);
    QFETCH(int, cities);
    QFETCH(QDateTime, oldest);
    QFETCH(int, nextTry);
    QFETCH(QString, text);
    const QLocale before;
    QLocale::setDefault(locale);
    const QString shown =
        RefreshFailureText({notReached, cities, QStringLiteral("SPI"), kNow.addSecs(-20), oldest,
                            kNow.addSecs(nextTry), StaleAfter(10min)},
                           kNow);
    QLocale::setDefault(before);
    QCOMPARE(shown, text);
}

void TestStatusText::oldReports_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("cities");
    QTest::addColumn<QDateTime>("oldest");
    QTest::addColumn<QString>("text");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("one city, today") << us << 1 << kNow.addSecs(-3 * 3600 - 60)
                                     << "Old report for SPI; readings from 6:39 AM, 3 h old";
    QTest::newRow("three cities, days old")
        << us << 3 << kNow.addDays(-12) << "3 old reports; readings from 12/2/26, 12 days old";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << 2
                            << QDateTime(kNow.date().addDays(-1), QTime(22, 0))
                            << "2 old reports; readings from 13.12.26, 11 h old";
}

void TestStatusText::oldReports() {
    QFETCH(QLocale, locale);
    QFETCH(int, cities);
    QFETCH(QDateTime, oldest);
    QFETCH(QString, text);
    const QLocale before;
    QLocale::setDefault(locale);
    const QString shown = OldReportsText({cities, QStringLiteral("SPI"), oldest}, kNow);
    QLocale::setDefault(before);
    QCOMPARE(shown, text);
}

void TestStatusText::trayTip_data() {
    QTest::addColumn<QDateTime>("readAt");
    QTest::addColumn<int>("interval"); // minutes
    QTest::addColumn<QString>("tip");
    QTest::newRow("fresh") << kNow.addSecs(-600) << 10 << "Light snow, 40";
    QTest::newRow("no reading") << QDateTime() << 10 << "Light snow, 40";
    QTest::newRow("old") << kNow.addSecs(-3 * 3600 - 60) << 10
                         << "Light snow, 40; readings from 6:39 AM, 3 h old";
    // Twice a long interval is longer than two hours.
    QTest::newRow("within twice the interval")
        << kNow.addSecs(-3 * 3600 - 60) << 120 << "Light snow, 40";
    QTest::newRow("past twice the interval")
        << kNow.addSecs(-5 * 3600) << 120 << "Light snow, 40; readings from 4:40 AM, 5 h old";
}

void TestStatusText::trayTip() {
    QFETCH(QDateTime, readAt);
    QFETCH(int, interval);
    QFETCH(QString, tip);
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString shown = TrayTip(QStringLiteral("Light snow"), QStringLiteral("40"), readAt, kNow,
                                  StaleAfter(std::chrono::minutes(interval)));
    QLocale::setDefault(before);
    QCOMPARE(shown, tip);
}

QTEST_GUILESS_MAIN(TestStatusText)
#include "test_statustext.moc"
