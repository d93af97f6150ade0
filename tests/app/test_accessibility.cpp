#include "CityRow.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void rowNames_data();
    void rowNames();
    void statusChangesAreAnnounced();
};

void TestAccessibility::rowNames_data() {
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("what");
    // Row 0's report is read, so its city is named as the report names it (Springfield, not
    // the entry's Lincoln Land); row 1's reply holds no report, so it keeps its entry's name.
    const char* const rows[][2] = {
        {"lblState(0)", "City"},
        {"lblDateTime(0)", "Date and time"},
        {"lblTemp(0)", "Temperature"},
        {"lblHumidity(0)", "Humidity"},
        {"lblWind(0)", "Wind in mph"},
        {"lblPressure(0)", "Pressure"},
        {"lblCurrent(0)", "Current conditions"},
        {"optForecastType(0)", "Current conditions view"},
        {"optForecastType(1)", "Forecast view"},
        {"optForecastType(2)", "Full text view"},
        {"optForecastType(3)", "Weather statement view"},
        {"lblTemp(1)", "Temperature"},
        {"optForecastType(5)", "Forecast view"},
    };
    for (const auto& row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
}

void TestAccessibility::rowNames() {
    QFETCH(QString, widget);
    QFETCH(QString, what);
    MainWindowFixture f({QStringLiteral("Lincoln Land, Illinois [SPI]"),
                         QStringLiteral("Lakeview, Vermont [LKV]")});
    const QByteArray springfield =
        cirrovane::test::ReadFixture(QStringLiteral("reports/springfield.txt"));
    f.server.replyFor = [&](const QByteArray& code) {
        return code == "SPI" ? springfield : QByteArray("no report here\r\n");
    };
    f.window->RefreshCities();
    auto* w = f.window->findChild<QWidget*>(widget);
    QVERIFY(w);
    const bool firstRow = f.window->row(0)->isAncestorOf(w);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name),
             what + (firstRow ? QStringLiteral(", Springfield") : QStringLiteral(", Lakeview")));
    // A label's caption stays readable as its description.
    if (auto* label = qobject_cast<QLabel*>(w))
        QCOMPARE(iface->text(QAccessible::Description), label->text().simplified());

    // The next cycle names the rows after their entries again until their reports are read.
    f.server.mode = TestGopherServer::Mode::CloseAtOnce;
    f.window->RefreshCities();
    QCOMPARE(iface->text(QAccessible::Name),
             what + (firstRow ? QStringLiteral(", Lincoln Land") : QStringLiteral(", Lakeview")));
}

void TestAccessibility::statusChangesAreAnnounced() {
    // Offscreen there is no accessibility bridge to catch the change events (a11y-check.sh
    // shows them over AT-SPI); what is announced is the description, checked at each stage.
    MainWindowFixture f;
    f.server.mode = TestGopherServer::Mode::Silent;
    f.window->fetch().setTimeouts({std::chrono::seconds(10), std::chrono::seconds(10)});
    auto* status = f.window->findChild<QLabel*>(QStringLiteral("Status"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(status);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Status"));
    QCOMPARE(iface->text(QAccessible::Description),
             QStringLiteral("Click a Button to get a forecast."));
    QString duringWait, textDuringWait;
    QTimer::singleShot(200, f.window.get(), [&] {
        duringWait = iface->text(QAccessible::Description);
        textDuringWait = status->text();
        f.window->fetch().Cancel();
    });
    f.window->RefreshCities();
    // "Making Connection ..." or "Retrieving LKV's forecast...", as far as the fetch got.
    QVERIFY(textDuringWait.contains(QLatin1String("LKV")));
    QCOMPARE(duringWait, textDuringWait);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Status"));
    QCOMPARE(iface->text(QAccessible::Description), status->text());
    QCOMPARE(status->text(), QStringLiteral("Click \"a Button\" to get a forecast"));
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
