// The gateway writes, gophernicus serves, and the app's own main window shows the converted
// values: °F, mph, inHg, the periods in their boxes, the statement button in red.

#include "CityRow.h"
#include "FakeWeatherApi.h"
#include "ForecastPanel.h"
#include "Gateway.h"
#include "GatewayTestSupport.h"
#include "GopherServerProcess.h"
#include "LocationsFile.h"
#include "MainWindowFixture.h"
#include "StationIds.h"

#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace cirrovane;
using namespace cirrovane::gateway;

namespace {

using namespace gateway_test;

} // namespace

class TestRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void gatewayReportsShowInTheWindow();
};

// Runs one gateway pass against a fake weather service with a fixed clock, serves the files it
// writes with a real gophernicus process, and checks that the app's main window fetches and shows
// them converted for both cities.
void TestRoundTrip::gatewayReportsShowInTheWindow() {
    QTemporaryDir dir;
    // QTemporaryDir creates its directory for its owner alone, so group and others are given read
    // and enter rights before anything is written inside it.
    QVERIFY(QFile::setPermissions(
        dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const QString root = dir.filePath("gopher");

    FakeWeatherApi api(kData);
    api.serveStation("KSPI");
    // KBOS is served with the "winter" variant; below, only Boston is expected to have its
    // statement button enabled.
    api.serveStation("KBOS", "winter");

    GatewayConfig config;
    config.outDir = root;
    config.api = QUrl(api.baseUrl());
    config.contact = QStringLiteral("ops@example.org");
    QStringList unknown;
    // Only SPI and BOS are picked from the test data's locations and ids; the names left in
    // unknown are not checked here.
    config.stations =
        SelectStations(ReadLocations(ReadFile(kData + "/locations.txt").toStdString()),
                       ReadStationIds(ReadFile(kData + "/ids.txt")), {"SPI", "BOS"}, unknown);
    // Every time the pass asks for is kNow, so the same data gives the same report.
    config.now = [] { return kNow; };
    Gateway gateway(std::move(config));
    QSignalSpy finished(&gateway, &Gateway::passFinished);
    gateway.startPass();
    // The pass must finish within 20 seconds and keep nothing, with its summary shown on failure.
    QVERIFY(finished.wait(20000));
    QVERIFY2(!gateway.anyKept(), qPrintable(gateway.summary()));

    // The server serves the gateway's output root and keeps its own files in a separate state
    // directory.
    GopherServerProcess server(GopherServerProcess::Kind::Gophernicus, root, dir.filePath("state"));
    QVERIFY2(server.running(), qPrintable(server.error()));

    MainWindowFixture w({QStringLiteral("Springfield, Illinois [SPI]"),
                         QStringLiteral("Boston, Massachusetts [BOS]")});
    w.clock.time = QDateTime(QDate(2026, 12, 24), QTime(15, 0));
    // The window reads from the local server with a 30 second timeout, and RefreshCities fetches
    // every row at once.
    w.useServer(ServerAddress{QStringLiteral("127.0.0.1"), server.port(), {}},
                std::chrono::seconds(30));
    w.window->RefreshCities();

    CityRow* spi = w.window->row(0);
    QCOMPARE(spi->lblState->text(), QStringLiteral("Springfield"));
    QCOMPARE(spi->lblDateTime->text(), QStringLiteral("24 DEC 26\n3 PM CST"));
    QCOMPARE(spi->lblTemp->text(), QStringLiteral("25"));
    // The temperature is in °F and is drawn in pure blue for this reading.
    QCOMPARE(spi->lblTemp->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(spi->lblHumidity->text(), QStringLiteral("68%"));
    QCOMPARE(spi->lblWind->text(), QStringLiteral("WNW\n15"));
    QCOMPARE(spi->lblPressure->text(), QStringLiteral("30.02"));
    QCOMPARE(spi->lblCurrent->text(), QStringLiteral("Light Snow"));
    QVERIFY(!spi->viewButton(ViewButton::Kind::Statement)->isEnabled());

    CityRow* bos = w.window->row(1);
    QCOMPARE(bos->lblTemp->text(), QStringLiteral("36"));
    QCOMPARE(bos->lblPressure->text(), QStringLiteral("30.12"));
    QVERIFY(bos->viewButton(ViewButton::Kind::Statement)->isEnabled());
    QCOMPARE(bos->viewButton(ViewButton::Kind::Statement)->palette().color(QPalette::Window),
             QColor(255, 0, 0));
    // There is exactly one beep, with Boston the only city holding a statement.
    QCOMPARE(w.beep.count, 1);

    // This opens Springfield's forecast view, which is the forecast button of row 0.
    w.window->selectViewButton(ViewButton{0, ViewButton::Kind::Forecast}.index()); // Springfield
    ForecastPanel* panel = w.window->panel();
    QVERIFY(panel->isVisibleTo(w.window.get()));
    QCOMPARE(panel->lblforcast->text(), QStringLiteral("For SPI as of 132 PM CST THU DEC 24 2026"));
    // There are five boxes: four period headings, then the extended forecast.
    const QStringList headings{" Today...", " Tonight...", " Friday...", " Friday night...",
                               "State Extended Forecast"};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(panel->lblForeHead[size_t(i)]->text(), headings[i]);
}

QTEST_MAIN(TestRoundTrip)
#include "test_roundtrip.moc"
