// Widgets that paint from kept faces must look exactly like the plain widgets they stand
// for, after every kind of change, including a change back to a face kept earlier.

#include "CachedLabel.h"
#include "CachedRadioButton.h"

#include <QFont>
#include <QImage>
#include <QRadioButton>
#include <QtTest>

class TestCachedFaces : public QObject {
    Q_OBJECT
private slots:
    void labelLooksLikePlainLabel_data();
    void labelLooksLikePlainLabel();
    void buttonLooksLikePlainButton_data();
    void buttonLooksLikePlainButton();
};

namespace {

enum class Change { Caption, Colour, Disable, Resize, Font, BackToFirst, Wrap, Markup };

void setUpLabel(QLabel& label) {
    label.resize(97, 34);
    label.setFrameShape(QFrame::Box);
    label.setAlignment(Qt::AlignCenter);
    label.setAutoFillBackground(true);
    label.setTextFormat(Qt::PlainText);
    QPalette pal = label.palette();
    pal.setColor(QPalette::Window, QColor(0, 255, 255));
    pal.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(pal);
    label.setText(QStringLiteral("N/A"));
}

void apply(QLabel& label, Change change) {
    switch (change) {
    case Change::Caption:
        label.setText(QStringLiteral("72\n(22 C)"));
        break;
    case Change::Colour: {
        QPalette pal = label.palette();
        pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
        label.setPalette(pal);
        break;
    }
    case Change::Disable:
        label.setEnabled(false);
        break;
    case Change::Resize:
        label.resize(60, 50);
        break;
    case Change::Font: {
        QFont font = label.font();
        font.setPointSize(font.pointSize() + 4);
        label.setFont(font);
        break;
    }
    case Change::BackToFirst:
        label.setText(QStringLiteral("Partly cloudy"));
        label.setText(QStringLiteral("N/A"));
        break;
    case Change::Wrap:
        label.setWordWrap(true);
        label.setText(QStringLiteral("Light rain and fog, then clearing"));
        break;
    case Change::Markup:
        label.setText(QStringLiteral("<b>Fog</b>"));
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Change)

void TestCachedFaces::labelLooksLikePlainLabel_data() {
    QTest::addColumn<Change>("change");
    QTest::newRow("caption") << Change::Caption;
    QTest::newRow("text colour") << Change::Colour;
    QTest::newRow("disabled") << Change::Disable;
    QTest::newRow("resized") << Change::Resize;
    QTest::newRow("font") << Change::Font;
    QTest::newRow("back to a kept caption") << Change::BackToFirst;
    QTest::newRow("wrapped caption") << Change::Wrap;
    // A caption from the server that looks like markup is not rendered as rich text.
    QTest::newRow("markup shown as written") << Change::Markup;
}

void TestCachedFaces::labelLooksLikePlainLabel() {
    QFETCH(Change, change);
    CachedLabel cached(nullptr);
    QLabel plain;
    setUpLabel(cached);
    setUpLabel(plain);
    QCOMPARE(cached.grab().toImage(), plain.grab().toImage());
    apply(cached, change);
    apply(plain, change);
    QCOMPARE(cached.grab().toImage(), plain.grab().toImage());
}

void TestCachedFaces::buttonLooksLikePlainButton_data() {
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("checked") << true << true << QColor();
    QTest::newRow("disabled") << false << false << QColor();
    QTest::newRow("filled red") << false << true << QColor(255, 0, 0);
    QTest::newRow("filled red, checked") << true << true << QColor(255, 0, 0);
}

void TestCachedFaces::buttonLooksLikePlainButton() {
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    QFETCH(QColor, fill);
    QWidget parent;
    CachedRadioButton cached(&parent);
    QRadioButton plain(&parent);
    for (QRadioButton* button : {static_cast<QRadioButton*>(&cached), &plain}) {
        button->setAutoExclusive(false); // two twins, not a group
        button->resize(13, 13);
        button->setAutoFillBackground(true);
    }
    QCOMPARE(cached.grab().toImage(), plain.grab().toImage());

    cached.setChecked(checked);
    plain.setChecked(checked);
    cached.setEnabled(enabled);
    plain.setEnabled(enabled);
    cached.setFill(fill);
    QPalette pal = parent.palette();
    if (fill.isValid()) {
        pal.setColor(QPalette::Window, fill);
        pal.setColor(QPalette::Base, fill);
    }
    plain.setPalette(pal);
    QCOMPARE(cached.grab().toImage(), plain.grab().toImage());

    // And back to the parent's colours, unchecked, from the kept faces.
    cached.setFill(QColor());
    plain.setPalette(parent.palette());
    cached.setChecked(false);
    plain.setChecked(false);
    QCOMPARE(cached.grab().toImage(), plain.grab().toImage());
}

QTEST_MAIN(TestCachedFaces)
#include "test_cachedfaces.moc"
