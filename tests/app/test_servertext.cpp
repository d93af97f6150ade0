// Text from the weather server is shown as written wherever it appears, and nothing it names
// is ever loaded: one table of hostile texts, run through every place that shows such text.

#include "CityRow.h"
#include "ForecastPanel.h"
#include "ForecastSections.h"
#include "MainWindowFixture.h"
#include "MessageBoxes.h"
#include "ReportLayout.h"
#include "SystemTrayService.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

namespace {

// Counts the resources a rich text asks for, and loads none of them.
class CountingDocument final : public QTextDocument {
public:
    int loads = 0;

protected:
    QVariant loadResource(int, const QUrl&) override {
        ++loads;
        return {};
    }
};

struct Shown {
    QString text;
    int loads = 0;
};

// What a widget shows for `text` in `format`, deciding rich text the way QLabel and QToolTip
// do, and how many resources showing it asks for.
Shown shown(const QString& text, Qt::TextFormat format) {
    const bool rich =
        format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return {text};
    CountingDocument document;
    document.setHtml(text);
    document.documentLayout()->documentSize(); // lays out, which sizes the images
    return {document.toPlainText(), document.loads};
}

Shown shown(const QLabel* label) {
    return shown(label->text(), label->textFormat());
}

// The images name files that do not exist: should a widget ever load one, the attempt is
// harmless (a name such as /dev/zero would eat the memory of the machine), and the counting
// document still sees it.
void addHostileTexts() {
    QTest::addColumn<QString>("text");
    QTest::newRow("image") << QStringLiteral("<img src=/nonexistent/zero>");
    QTest::newRow("image in a sentence")
        << QStringLiteral("Fog <img src=\"/nonexistent/passwd\"> ahead");
    QTest::newRow("bold") << QStringLiteral("<b>x</b>");
    QTest::newRow("entity") << QStringLiteral("&amp;");
    QTest::newRow("escaped tag") << QStringLiteral("&lt;b&gt;");
    QTest::newRow("link") << QStringLiteral("<a href=\"file:///etc/passwd\">here</a>");
    QTest::newRow("qt document") << QStringLiteral("<qt>plain?</qt>");
    QTest::newRow("doctype") << QStringLiteral("<!DOCTYPE html><p>x");
    QTest::newRow("table") << QStringLiteral("<table><tr><td>1</td></tr></table>");
}

// A report with the text as its city, its conditions and the end of its issue time.
QByteArray reportWith(const QString& text) {
    const std::string t = text.toLatin1().toStdString();
    cirrovane::ReportFields r;
    r.CityName = t;
    r.StateAbbreviation = "IL";
    // Observed half an hour before the test's clock: the tray's tip carries no age.
    r.TimeText = "3 AM CST";
    r.DateText = "14 DEC 26";
    r.Temperature = "28";
    r.Humidity = "65%";
    r.WindDirection = "NW";
    r.WindSpeed = "12";
    r.Pressure = "30.02";
    r.Conditions = t;
    r.IssueTime = "330 PM " + t;
    r.Periods = {{"TONIGHT", "SNOW."}};
    return QByteArray::fromStdString(cirrovane::LayOutReport(r));
}

} // namespace

class TestServerText : public QObject {
    Q_OBJECT
private slots:
    void mainWindow_data() { addHostileTexts(); }
    void mainWindow();
    void forecastPanel_data() { addHostileTexts(); }
    void forecastPanel();
    void messageBox_data() { addHostileTexts(); }
    void messageBox();
    void trayToolTip_data();
    void trayToolTip();
};

void TestServerText::mainWindow() {
    QFETCH(QString, text);
    // The status line names the station code: three characters of the text.
    const QString code = text.left(3);
    MainWindowFixture f({QStringLiteral("Lakeview, Vermont [") + code + QLatin1Char(']')});
    f.server.replyFor = [&](const QByteArray&) { return reportWith(text); };
    auto* status = f.window->findChild<QLabel*>(QStringLiteral("Status"));
    Shown statusDuringFetch;
    QTimer::singleShot(0, f.window.get(), [&] { statusDuringFetch = shown(status); });
    f.window->RefreshCities();
    QVERIFY(f.boxes.texts.isEmpty());
    QVERIFY2(statusDuringFetch.text.contains(code), qPrintable(statusDuringFetch.text));
    QCOMPARE(statusDuringFetch.loads, 0);

    // Row labels, and what a screen reader hears of them.
    CityRow* row = f.window->row(0);
    for (QLabel* label : {row->lblState, row->lblCurrent}) {
        QCOMPARE(shown(label).text, text);
        QCOMPARE(shown(label).loads, 0);
    }
    QAccessibleInterface* city = QAccessible::queryAccessibleInterface(row->lblState);
    QCOMPARE(city->text(QAccessible::Name), QStringLiteral("City, ") + text);
    QCOMPARE(city->text(QAccessible::Description), text);
    QAccessibleInterface* button =
        QAccessible::queryAccessibleInterface(row->viewButton(ViewButton::Kind::Forecast));
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Forecast view, ") + text);

    // The tray's tip, as handed to the notification area.
    QCOMPARE(f.tray.calls.value(0),
             QStringLiteral("add ") + (text + QStringLiteral(", 28")).left(63));

    // The forecast panel's title line, after a click on Ext.
    f.window->selectViewButton(ViewButton{0, ViewButton::Kind::Forecast}.index());
    const Shown title = shown(f.window->panel()->lblforcast);
    QVERIFY2(title.text.endsWith(QStringLiteral(" as of 330 PM ") + text), qPrintable(title.text));
    QCOMPARE(title.loads, 0);

    // The text viewer, after a click on Txt.
    f.window->selectViewButton(ViewButton{0, ViewButton::Kind::FullText}.index());
    QVERIFY(f.window->textViewer());
    QVERIFY(f.window->textViewer()->txtOutput->toPlainText().contains(QStringLiteral("330 PM ") +
                                                                      text));
}

void TestServerText::forecastPanel() {
    QFETCH(QString, text);
    QWidget parent;
    ForecastPanel panel(&parent);
    cirrovane::ForecastSections sections;
    sections.Title = text.toStdString();
    for (cirrovane::ForecastBox& box : sections.Boxes)
        box = {text.toStdString(), text.toStdString(), true};
    panel.fill(sections);
    QCOMPARE(shown(panel.lblforcast).text, text);
    for (size_t k = 0; k < 5; ++k) {
        QCOMPARE(shown(panel.lblForeHead[k]).text, text);
        QCOMPARE(shown(panel.lblForeHead[k]).loads, 0);
        QCOMPARE(panel.txtForecast[k]->toPlainText(), text);
    }
}

void TestServerText::messageBox() {
    QFETCH(QString, text);
    // The box is modal: it is read and closed from inside its own event loop.
    Shown inBox;
    bool found = false;
    QTimer::singleShot(0, this, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                    inBox = shown(label);
                    found = true;
                }
                box->accept();
            }
        }
    });
    QtMessageBoxes boxes;
    // The fetch's own form for an error the socket describes.
    boxes.inform(nullptr, QStringLiteral("1 ") + text);
    QVERIFY(found);
    QCOMPARE(inBox.text, QStringLiteral("1 ") + text);
    QCOMPARE(inBox.loads, 0);
}

void TestServerText::trayToolTip_data() {
    addHostileTexts();
    QTest::newRow("spaces and a line break") << QStringLiteral("Fog,  28\nnext");
    QTest::newRow("empty") << QString();
}

void TestServerText::trayToolTip() {
    QFETCH(QString, text);
    // The same string reaches a StatusNotifier host, which reads markup, and QToolTip on the
    // XEmbed route, which guesses; both must render the text as written.
    const QString markup = SystemTrayService::toolTipMarkup(text);
    for (Qt::TextFormat format : {Qt::RichText, Qt::AutoText}) {
        const Shown tip = shown(markup, format);
        QCOMPARE(tip.text, text);
        QCOMPARE(tip.loads, 0);
    }
}

QTEST_MAIN(TestServerText)
#include "test_servertext.moc"
