#include "BusyPointer.h"
#include "CityRow.h"
#include "ForecastPanel.h"
#include "MainWindowFixture.h"
#include "StallingListener.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using cirrovane::test::ReadFixture;

using Kind = ViewButton::Kind;

const QStringList kThreeCities{QStringLiteral("Lakeview, Vermont [LKV]"),
                               QStringLiteral("Springfield, Illinois [SPI]"),
                               QStringLiteral("Detroit, Michigan [DTW]")};

void answerEveryCodeWith(MainWindowFixture& f, const QByteArray& report) {
    f.server.replyFor = [report](const QByteArray&) { return report; };
}

QString status(frmCirrovane& w) {
    return w.findChild<QLabel*>(QStringLiteral("Status"))->text();
}

void click(frmCirrovane& w, const char* name) {
    w.findChild<QPushButton*>(QLatin1String(name))->click();
}

// Runs `action` from inside the wait the next click starts.
void during(int ms, std::function<void()> action) {
    QTimer::singleShot(ms, std::move(action));
}
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void sendsTheRequestLine();
    void storesAReplyInPiecesWhole();
    void replyWithoutAReport_data();
    void replyWithoutAReport();
    void refusedConnection_data();
    void refusedConnection();
    void replyThatNeverEnds();
    void cancelInEachWait_data();
    void cancelInEachWait();
    void cycleFetchesInSlotOrder();
    void fetchedReportFillsItsRow();
    void forecastPanelOpensAndCloses();
    void periodHeadingsWhateverTheLocale_data();
    void periodHeadingsWhateverTheLocale();
    void textViewerReturnsToCurrentConditions();
    void exitInsideAWait();
    void trayHandOver();
    void firstStartPicker();
};

void TestMainWindow::sendsTheRequestLine() {
    MainWindowFixture f;
    f.window->RefreshCities();
    QCOMPARE(f.server.requests.size(), 1);
    QCOMPARE(f.server.requests[0], QByteArray("0/um-weather/LKV.DAT\n"));
    QCOMPARE(f.server.requests[0].size(), 21);
    QCOMPARE(status(*f.window), QStringLiteral("Click a \"Button\" to get a forecast"));
    QVERIFY(!BusyPointer::isOn());
    QVERIFY(!f.window->findChild<QLabel*>(QStringLiteral("lblStamp"))->text().isEmpty());

    // A hand-edited code cannot split the request into two lines.
    MainWindowFixture edited({QStringLiteral("X, Y [A\nB]")});
    edited.window->RefreshCities();
    QCOMPARE(edited.server.requests, QList<QByteArray>{"0/um-weather/AB.DAT\n"});
}

void TestMainWindow::storesAReplyInPiecesWhole() {
    MainWindowFixture f;
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i)); // every byte value, NUL and Latin-1 included
    const QByteArray reply = TestGopherServer::reportFor("LKV", 40, bytes + "\r\nend\r\n");
    f.server.replyFor = [&](const QByteArray&) { return reply; };
    f.server.pieces = 5;
    f.server.pieceDelayMs = 20;
    f.window->RefreshCities();
    QCOMPARE(QByteArray::fromStdString(f.window->cities()[0].report), reply);
}

// A reply without a report is not kept and nothing is read from it: the row keeps its reset
// captions, the user hears why, and the next click fetches again.
void TestMainWindow::replyWithoutAReport_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("box");
    const QString noReport = QStringLiteral("No report for LKV on the weather server.");
    QTest::newRow("empty") << QByteArray()
                           << QStringLiteral(
                                  "Can't get forecast for LKV: the server sent nothing.");
    // As gophernicus and pygopherd answer for a missing file (the interop test asks them).
    QTest::newRow("gophernicus's error")
        << QByteArray("Error: File or directory not found! (null)\r\n" + QByteArray(67, '_') +
                      "\r\n\r\n   Gophered by Gophernicus/3.1.1\r\n")
        << noReport + "\r\nError: File or directory not found! (null)";
    QTest::newRow("Gopher error line")
        << QByteArray(
               "3'/0/um-weather/LKV.DAT' does not exist (no handler found)\t\terror.host\t1\r\n")
        << noReport + "\r\n3'/0/um-weather/LKV.DAT' does not exist (no handler found)";
    QTest::newRow("long line, cut")
        << QByteArray(300, 'x') << noReport + "\r\n" + QString(97, QLatin1Char('x')) + "...";
    QTest::newRow("empty first line") << QByteArray("\r\nNot here.\r\n") << noReport;
    QTest::newRow("header without a ruled line")
        << TestGopherServer::reportFor("LKV").replace('=', '-')
        << noReport + "\r\nWeather Conditions at 9 AM CST on 14 DEC 26 for City LKV, XX.";
    QTest::newRow("no observation")
        << QByteArray(
               "Weather at 9 AM on 14 DEC 26 for City LKV, XX.\r\n=====\r\n\r\nMore text\r\n")
        << noReport + "\r\nWeather at 9 AM on 14 DEC 26 for City LKV, XX.";
}

void TestMainWindow::replyWithoutAReport() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, box);
    MainWindowFixture f;
    answerEveryCodeWith(f, reply);
    f.window->RefreshCities();
    QVERIFY(f.window->cities()[0].report.empty());
    QVERIFY(!f.window->cities()[0].read);
    QCOMPARE(f.boxes.texts, QStringList{box});
    CityRow* row = f.window->row(0);
    QCOMPARE(row->lblState->text(), QStringLiteral("Lakeview")); // as the cycle set it
    for (QLabel* label : {row->lblDateTime, row->lblTemp, row->lblHumidity, row->lblWind,
                          row->lblPressure, row->lblCurrent})
        QCOMPARE(label->text(), QStringLiteral("N/A"));
    QCOMPARE(status(*f.window), QStringLiteral("Click \"a Button\" to get a forecast"));
    QVERIFY(!row->viewButton(Kind::Current)->isChecked());
    QVERIFY(!BusyPointer::isOn());

    answerEveryCodeWith(f, TestGopherServer::reportFor("LKV"));
    f.window->selectViewButton(ViewButton{0, Kind::FullText}.index());
    QCOMPARE(f.server.requests.size(), 2);
    QCOMPARE(QByteArray::fromStdString(f.window->cities()[0].report),
             TestGopherServer::reportFor("LKV"));
}

// A failed attempt is told once, at once, and the status line never claims a connection.
void TestMainWindow::refusedConnection_data() {
    QTest::addColumn<QString>("server"); // "refused", "unresolvable" or "bad port"
    QTest::addColumn<QString>("reason");
    QTest::newRow("refused") << "refused"
                             << "";
    QTest::newRow("unresolvable") << "unresolvable"
                                  << "";
    QTest::newRow("bad port setting") << "bad port"
                                      << "CIRROVANE_SERVER=127.0.0.1:abc cannot be used";
}

void TestMainWindow::refusedConnection() {
    QFETCH(QString, server);
    QFETCH(QString, reason);
    MainWindowFixture f;
    ServerAddress address = MainWindowFixture::refusingServer();
    if (server == QLatin1String("unresolvable"))
        address =
            ServerAddress{QStringLiteral("no..such..host"), 70, {}}; // never leaves the machine
    if (server == QLatin1String("bad port")) {
        qputenv("CIRROVANE_SERVER", "127.0.0.1:abc");
        address = WeatherServer();
        qunsetenv("CIRROVANE_SERVER");
    }
    f.useServer(address, std::chrono::seconds(20));
    // The network watch is started on notReached(): before the box, which waits for the user.
    QSignalSpy notReached(&f.window->fetch(), &ReportFetch::notReached);
    QStringList statusAtBox;
    QList<qsizetype> notReachedAtBox;
    f.boxes.onInform = [&](const QString&) {
        statusAtBox << status(*f.window);
        notReachedAtBox << notReached.size();
    };

    QElapsedTimer timer;
    timer.start();
    f.window->RefreshCities();
    QVERIFY(timer.elapsed() < 10000); // ended by the failure, not by the deadline
    QCOMPARE(f.boxes.texts.size(), 1);
    QVERIFY(f.boxes.texts[0].startsWith(QStringLiteral("Connection failed for LKV: \r\n")));
    QVERIFY(f.boxes.texts[0].endsWith(QStringLiteral("\r\n\r\n")));
    QVERIFY(f.boxes.texts[0].contains(reason));
    QCOMPARE(statusAtBox.size(), 1);
    QVERIFY(statusAtBox[0] != QStringLiteral("Connected to Weather Server"));
    QCOMPARE(status(*f.window), QStringLiteral("Click \"a Button\" to get a forecast"));
    QVERIFY(!f.window->row(0)->viewButton(Kind::Current)->isChecked());
    QVERIFY(!BusyPointer::isOn());
    QCOMPARE(f.server.requests.size(), 0);
    QCOMPARE(notReachedAtBox, QList<qsizetype>{1});
    QCOMPARE(notReached.size(), 1);
}

void TestMainWindow::replyThatNeverEnds() {
    MainWindowFixture f;
    f.server.mode = TestGopherServer::Mode::NeverClose;
    QSignalSpy notReached(&f.window->fetch(), &ReportFetch::notReached);
    f.window->RefreshCities();
    QCOMPARE(f.boxes.texts, QStringList{QStringLiteral("Can't get forecast for LKV")});
    QCOMPARE(notReached.size(), 0); // the server was reached: the network is not in question
    QVERIFY(f.window->cities()[0].report.empty());
    QVERIFY(!f.window->row(0)->viewButton(Kind::Current)->isChecked());
    QVERIFY(!BusyPointer::isOn());

    // The server closes later: the reply is still kept for that city, without a new fetch.
    f.server.closeAll();
    QTRY_COMPARE(QByteArray::fromStdString(f.window->cities()[0].report),
                 TestGopherServer::reportFor("LKV"));
    QCOMPARE(status(*f.window), QStringLiteral("Click a \"Button\" to get a forecast"));
    f.window->selectViewButton(ViewButton{0, Kind::Current}.index());
    QCOMPARE(f.server.requests.size(), 1);
    QCOMPARE(f.window->row(0)->lblTemp->text(), QStringLiteral("40"));
}

void TestMainWindow::cancelInEachWait_data() {
    QTest::addColumn<bool>("connecting");
    QTest::newRow("reply wait") << false;
    QTest::newRow("connection wait") << true;
}

void TestMainWindow::cancelInEachWait() {
    QFETCH(bool, connecting);
    MainWindowFixture f;
    f.server.mode = TestGopherServer::Mode::Silent;
    const StallingListener stalling;
    f.useServer(connecting ? stalling.address()
                           : ServerAddress{QStringLiteral("127.0.0.1"), f.server.port(), {}},
                std::chrono::seconds(20));
    bool busyDuringWait = false;
    during(300, [&] {
        busyDuringWait = BusyPointer::isOn();
        click(*f.window, "cmdCancel");
    });
    QElapsedTimer timer;
    timer.start();
    f.window->RefreshCities();
    QVERIFY(timer.elapsed() < 10000); // the wait ended on Cancel, not at its deadline
    QVERIFY(busyDuringWait);
    QVERIFY(!BusyPointer::isOn());
    QCOMPARE(f.boxes.texts, QStringList{}); // no "Connection timed out."
    QCOMPARE(status(*f.window), QStringLiteral("Click \"a Button\" to get a forecast"));
    QVERIFY(f.window->cities()[0].report.empty());
    QCOMPARE(f.window->row(0)->lblTemp->text(), QStringLiteral("N/A"));
    QVERIFY(!f.window->row(0)->viewButton(Kind::Current)->isChecked());
}

void TestMainWindow::cycleFetchesInSlotOrder() {
    MainWindowFixture f(kThreeCities);
    f.window->RefreshCities();
    QCOMPARE(f.server.requests,
             (QList<QByteArray>{"0/um-weather/LKV.DAT\n", "0/um-weather/SPI.DAT\n",
                                "0/um-weather/DTW.DAT\n"}));
    for (int i = 0; i < frmCirrovane::kSlots; ++i)
        QCOMPARE(f.window->row(i)->isVisibleTo(f.window.get()), i < 3);
    // Each row shows its own city's report.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(f.window->row(i)->lblState->text(),
                 QStringLiteral("City ") + f.window->cities()[i].code);
    QCOMPARE(f.window->cities()[1].code, QStringLiteral("SPI"));
    QCOMPARE(f.window->row(2)->lblTemp->text(), QStringLiteral("40"));
    QCOMPARE(f.window->cityIndex(), 0);
}

void TestMainWindow::fetchedReportFillsItsRow() {
    MainWindowFixture f({QStringLiteral("Springfield, Illinois [SPI]")});
    const QByteArray report = ReadFixture(QStringLiteral("app/statement.txt"));
    f.server.replyFor = [&](const QByteArray&) { return report; };
    f.window->RefreshCities();
    CityRow* row = f.window->row(0);
    QCOMPARE(row->lblState->text(), QStringLiteral("Springfield"));
    QCOMPARE(row->lblDateTime->text(), QStringLiteral("05 FEB 97\n4 PM CST"));
    QCOMPARE(row->lblTemp->text(), QStringLiteral("28"));
    QCOMPARE(row->lblTemp->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(row->lblWind->text(), QStringLiteral("NW\n12"));
    QCOMPARE(row->lblCurrent->text(), QStringLiteral("Light snow"));
    QVERIFY(row->viewButton(Kind::Statement)->isEnabled());
    QCOMPARE(row->viewButton(Kind::Statement)->palette().color(QPalette::Window),
             QColor(255, 0, 0));
    QCOMPARE(f.beep.count, 1);
    QVERIFY(f.window->cities()[0].read);

    f.window->RefreshCities(); // Update All: statement button back to disabled
    QCOMPARE(f.beep.count, 2);
    f.server.mode = TestGopherServer::Mode::Silent;
    f.window->RefreshCities();
    QVERIFY(!row->viewButton(Kind::Statement)->isEnabled());
    QCOMPARE(row->lblTemp->text(), QStringLiteral("N/A"));
    // "N/A" keeps the colour of the row's last parse until the row is parsed again.
    QCOMPARE(row->lblTemp->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

void TestMainWindow::forecastPanelOpensAndCloses() {
    MainWindowFixture f(kThreeCities);
    answerEveryCodeWith(f, ReadFixture(QStringLiteral("app/statement.txt")));
    f.window->RefreshCities();
    ForecastPanel* panel = f.window->panel();
    CityRow* row0 = f.window->row(0);

    f.window->selectViewButton(ViewButton{2, Kind::Forecast}.index());
    QVERIFY(panel->isVisibleTo(f.window.get()));
    QVERIFY(!row0->isVisibleTo(f.window.get()));
    QVERIFY(panel->lblforcast->text().startsWith(QStringLiteral("For SPI as of ")) ||
            panel->lblforcast->text().startsWith(QStringLiteral("For DTW as of ")));
    QVERIFY(panel->txtForecast[0]->isVisibleTo(panel));

    panel->cmdBack->click();
    QVERIFY(!panel->isVisibleTo(f.window.get()));
    QVERIFY(row0->isVisibleTo(f.window.get()));
    QVERIFY(f.window->row(2)->viewButton(Kind::Forecast)->isChecked());

    f.window->row(2)->clear(Kind::Forecast);
    f.window->selectViewButton(ViewButton{2, Kind::Forecast}.index());
    QTest::mouseClick(panel->txtForecast[0]->viewport(), Qt::LeftButton);
    QVERIFY(!panel->isVisibleTo(f.window.get()));
    QVERIFY(row0->isVisibleTo(f.window.get()));
    QVERIFY(f.window->row(2)->viewButton(Kind::Current)->isChecked());

    // The first city's forecast keeps row 0 above the panel.
    f.window->selectViewButton(ViewButton{0, Kind::Forecast}.index());
    QVERIFY(row0->isVisibleTo(f.window.get()));
    QCOMPARE(f.server.requests.size(), 3);
}

void TestMainWindow::periodHeadingsWhateverTheLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan);
}

// Reports name their periods in English, so a user's own weekday names never decide which
// box a period goes to.
void TestMainWindow::periodHeadingsWhateverTheLocale() {
    QFETCH(QLocale, locale);
    const QLocale before;
    QLocale::setDefault(locale);
    MainWindowFixture f; // its clock reads Monday, 14 December 2026
    answerEveryCodeWith(f, ReadFixture(QStringLiteral("app/statement.txt")));
    f.window->RefreshCities();
    f.window->selectViewButton(ViewButton{0, Kind::Forecast}.index());
    QLocale::setDefault(before);

    ForecastPanel* panel = f.window->panel();
    const QStringList expected{"Snow likely. High 30.", "Cloudy. Low 20.", "Sunny. High 35"};
    for (int k = 0; k < expected.size(); ++k)
        QCOMPARE(panel->txtForecast[size_t(k)]->toPlainText().trimmed(), expected[k]);
    QCOMPARE(panel->lblForeHead[2]->text().trimmed(), QStringLiteral("Tuesday..."));
}

void TestMainWindow::textViewerReturnsToCurrentConditions() {
    MainWindowFixture f(kThreeCities);
    answerEveryCodeWith(f, ReadFixture(QStringLiteral("app/statement.txt")));
    f.window->RefreshCities();

    f.window->selectViewButton(ViewButton{2, Kind::Statement}.index());
    QVERIFY(f.window->textViewer());
    QVERIFY(f.window->cities()[2].read && f.window->cities()[2].read->Sections.Statement);
    QCOMPARE(f.window->textViewer()->WhichButton, (ViewButton{2, Kind::Current}.index()));
    auto* text = f.window->textViewer()->findChild<QPlainTextEdit*>(QStringLiteral("txtOutput"));
    QVERIFY(text);
    QCOMPARE(text->toPlainText(),
             QString::fromLatin1(*f.window->cities()[2].read->Sections.Statement)
                 .replace(QLatin1String("\r\n"), QLatin1String("\n")));
    QCOMPARE(text->palette().color(QPalette::Text), QColor(255, 0, 0));

    f.window->textViewer()->close();
    QTRY_VERIFY(!f.window->textViewer());
    QVERIFY(f.window->row(2)->viewButton(Kind::Current)->isChecked());
    QCOMPARE(f.server.requests.size(), 3);
}

void TestMainWindow::exitInsideAWait() {
    MainWindowFixture f;
    f.server.mode = TestGopherServer::Mode::Silent;
    f.window->fetch().setTimeouts({std::chrono::seconds(20), std::chrono::seconds(20)});
    during(150, [&] { click(*f.window, "cmdExit"); });
    QElapsedTimer timer;
    timer.start();
    f.window->RefreshCities();
    QVERIFY(timer.elapsed() < 10000);
    QCOMPARE(f.ended, 1);
    QVERIFY(f.boxes.texts.isEmpty());
    QVERIFY(!BusyPointer::isOn());
    QVERIFY(!f.window->isVisible());
    QCOMPARE(f.tray.calls.size(), 0); // the cycle stopped before its hand-over
}

void TestMainWindow::trayHandOver() {
    MainWindowFixture f;
    f.server.mode = TestGopherServer::Mode::Silent; // the first city's fetch fails
    f.window->RefreshCities();
    f.window->RefreshCities();
    QCOMPARE(f.tray.calls,
             (QStringList{QStringLiteral("add N/A, N/A"), QStringLiteral("modify N/A, N/A")}));
    f.window->Quit();
    QCOMPARE(f.tray.calls.last(), QStringLiteral("remove"));
}

void TestMainWindow::firstStartPicker() {
    MainWindowFixture f(QStringList{});
    f.settings.WriteSetting(QStringLiteral("NumSelectedCities"), QString());
    // OK on an empty list keeps asking; the close box with no city stored leaves the app.
    QStringList answers{QStringLiteral("ok"), QStringLiteral("ok"), QStringLiteral("close")};
    int shown = 0;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, [&] {
        auto* picker = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!picker || answers.isEmpty())
            return;
        ++shown;
        if (answers.takeFirst() == QStringLiteral("ok"))
            picker->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        else
            picker->close();
    });
    answer.start();
    f.window->RefreshCities();
    QCOMPARE(shown, 3);
    QCOMPARE(f.ended, 1);
    QCOMPARE(f.settings.ReadSetting(QStringLiteral("NumSelectedCities")), QStringLiteral("0"));
    QVERIFY(f.server.requests.isEmpty());
    QCOMPARE(f.tray.calls.size(), 0);
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
