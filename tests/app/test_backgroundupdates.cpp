#include "CityRow.h"
#include "MainWindowFixture.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

// What the user starts while an update or a check by itself waits for the server: the user's
// own fetches are told as ever, and an Update All takes over from the update.
namespace {
using Kind = ViewButton::Kind;
using namespace std::chrono_literals;

const QStringList kTwoCities{QStringLiteral("Lakeview, Vermont [LKV]"),
                             QStringLiteral("Springfield, Illinois [SPI]")};

QString stamp(MainWindowFixture& f) {
    return f.window->findChild<QLabel*>(QStringLiteral("lblStamp"))->text();
}

QString status(MainWindowFixture& f) {
    return f.window->findChild<QLabel*>(QStringLiteral("Status"))->text();
}

// Two cities whose reports read `temperature`, each sent in slow pieces once `slow` is set.
struct TwoCities : MainWindowFixture {
    explicit TwoCities(const QString& watchSeconds) : MainWindowFixture(kTwoCities) {
        settings.WriteSetting(QStringLiteral("WatchSeconds"), watchSeconds);
        server.replyFor = [this](const QByteArray& code) {
            return TestGopherServer::reportFor(code, temperature);
        };
    }
    void slow() {
        server.pieces = 3;
        server.pieceDelayMs = 40;
    }
    int temperature = 40;
};
} // namespace

class TestBackgroundUpdates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void updateAllTakesOver_data();
    void updateAllTakesOver();
    void clickInsideTheWatchIsTold();
};

// The user's Update All inside the first row's fetch: the update or check asks for no other
// row and tells nothing afterwards; the rows, the stamp and the status line are the Update
// All's, and the next update is planned from it.
void TestBackgroundUpdates::updateAllTakesOver_data() {
    QTest::addColumn<QString>("watchSeconds");
    QTest::addColumn<int>("nextSeconds");
    QTest::newRow("update of every row") << "0" << 600;
    QTest::newRow("watch's check") << "60" << 60;
}

void TestBackgroundUpdates::updateAllTakesOver() {
    QFETCH(QString, watchSeconds);
    QFETCH(int, nextSeconds);
    TwoCities f(watchSeconds);
    f.window->RefreshCities();
    const QString shownStamp = stamp(f);
    f.clock.advance(2min); // so that a stamp of the Update All shows
    f.temperature = 41;
    f.slow();
    QTimer::singleShot(10, f.window.get(), [&f] {
        f.temperature = 42;
        f.window->RefreshCities();
    });
    QVERIFY(f.letRefreshComeDue());
    QTRY_COMPARE(f.window->row(1)->lblTemp->text(), QStringLiteral("42"));
    QCOMPARE(f.window->row(0)->lblTemp->text(), QStringLiteral("42"));
    QTest::qWait(200); // time for a fetch that should not come
    QCOMPARE(f.server.requests.size(), 5);
    QCOMPARE(f.server.requests.mid(2),
             (QList<QByteArray>{f.server.requests[0], f.server.requests[0], f.server.requests[1]}));
    QVERIFY(stamp(f) != shownStamp);
    QVERIFY(!status(f).contains(QStringLiteral("readings from")));
    QCOMPARE(f.refreshTimer.delay,
             std::optional<std::chrono::milliseconds>(std::chrono::seconds(nextSeconds)));
    QVERIFY(f.boxes.texts.isEmpty());
}

// A row the user fetches while the watch waits for the server is told as a click is: its
// stamp shows, although the watch keeps the stamp of the reports it finds unchanged.
void TestBackgroundUpdates::clickInsideTheWatchIsTold() {
    TwoCities f(QStringLiteral("60"));
    f.window->RefreshCities();
    const QString shownStamp = stamp(f);
    f.clock.advance(2min);
    f.window->cities()[1].report.clear();
    f.window->cities()[1].read.reset();
    f.window->row(1)->clear(Kind::Current);
    f.slow();
    QTimer::singleShot(10, f.window.get(), [&f] {
        f.window->selectViewButton(ViewButton{1, Kind::Current}.index());
    });
    QVERIFY(f.letRefreshComeDue());
    QTRY_VERIFY(f.refreshTimer.delay.has_value()); // the check ran again once the user was done
    QVERIFY(stamp(f) != shownStamp);
    QCOMPARE(f.window->row(1)->lblTemp->text(), QStringLiteral("40"));
    QVERIFY(f.boxes.texts.isEmpty());
}

QTEST_MAIN(TestBackgroundUpdates)
#include "test_backgroundupdates.moc"
