#include "ForecastPanel.h"
#include "MainWindowFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>

namespace {
// The room a caption needs and the room it has, in pixels.
struct Fit {
    QSize needed;
    QSize room;
};

Fit labelFit(const QLabel* label) {
    const QFontMetrics fm = label->fontMetrics();
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    // Trailing spaces draw nothing, so they may stick out.
    const QString text = label->text().trimmed();
    if (!label->wordWrap())
        return {QSize(fm.horizontalAdvance(text), fm.height()), room.size()};
    // A wrapped caption fits when its lines fit the height and no word is wider than a line.
    int widestWord = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widestWord = std::max(widestWord, fm.horizontalAdvance(word));
    const QRect wrapped = fm.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, text);
    return {QSize(widestWord, wrapped.height()), room.size()};
}

Fit buttonFit(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics fm = button->fontMetrics();
    const QString text = QString(button->text()).remove(QLatin1Char('&'));
    return {QSize(fm.horizontalAdvance(text), fm.height()), room.size()};
}
} // namespace

class TestCaptions : public QObject {
    Q_OBJECT
private slots:
    void fitAt96Dpi_data();
    void fitAt96Dpi();
};

void TestCaptions::fitAt96Dpi_data() {
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("text"); // empty: the caption as laid out
    const char* const fixed[] = {
        "Label2(0)",      "Label2(1)",  "Label2(2)",      "Label2(3)",      "Label2(4)",
        "Label2(5)",      "Label2(6)",  "Label2(7)",      "Label2(8)",      "Label5",
        "Status",         "cmdUpdate",  "cmdOptions",     "cmdCancel",      "cmdExit",
        "Label3",         "cmdBack",    "lblState(0)",    "lblDateTime(0)", "lblTemp(0)",
        "lblHumidity(0)", "lblWind(0)", "lblPressure(0)", "lblCurrent(0)",
    };
    for (const char* name : fixed)
        QTest::newRow(name) << QString::fromLatin1(name) << QString();
    // The status line's texts during a fetch, with a wide station code.
    for (const char* text :
         {"Making Connection to weather server for WWW", "Retrieving WWW's forecast...",
          "Connected to Weather Server", "Click \"a Button\" to get a forecast",
          // ... and after an update by itself, the longest of each kind: with old readings,
          // which say their age in place of the update's time, and with none.
          "No new report for WWW; readings from 12/13/26, 22 h old",
          "No new report for WWW; readings from 10:32 PM, 22 h old",
          "6 cities not updated; readings from 12/13/26, 22 h old",
          "Server not reached; readings from 12/13/26, 22 days old",
          // ... and after one that found a station's latest observation old.
          "Old report for WWW; readings from 12/13/26, 22 days old",
          "6 old reports; readings from 12/13/26, 22 days old",
          "6 cities not updated at 12:40 PM; next try at 12:50 PM"})
        QTest::newRow(text) << QStringLiteral("Status") << QString::fromLatin1(text);
}

void TestCaptions::fitAt96Dpi() {
    QFETCH(QString, widget);
    QFETCH(QString, text);
    if (QGuiApplication::primaryScreen()->logicalDotsPerInch() != 96)
        QSKIP("the layout's pixel sizes are those of 96 dots per inch");
    MainWindowFixture f;
    f.window->show();
    f.window->panel()->show();
    auto* w = f.window->findChild<QWidget*>(widget);
    QVERIFY(w);
    Fit fit;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (!text.isEmpty())
            label->setText(text);
        fit = labelFit(label);
    } else {
        fit = buttonFit(qobject_cast<QPushButton*>(w));
    }
    QVERIFY2(fit.needed.width() <= fit.room.width() && fit.needed.height() <= fit.room.height(),
             qPrintable(QStringLiteral("needs %1x%2 px, has %3x%4 (%5 %6 pt)")
                            .arg(fit.needed.width())
                            .arg(fit.needed.height())
                            .arg(fit.room.width())
                            .arg(fit.room.height())
                            .arg(QFontInfo(w->font()).family())
                            .arg(w->font().pointSizeF())));
}

QTEST_MAIN(TestCaptions)
#include "test_captions.moc"
