#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "frmAbout.h"
#include "frmOptions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A dark desktop as a dark theme sets it up: light text on near-black ground.
QPalette DarkPalette() {
    const QColor ground(30, 30, 30), face(53, 53, 53), text(230, 230, 230);
    QPalette dark(text, face, QColor(80, 80, 80), QColor(20, 20, 20), QColor(40, 40, 40), text,
                  Qt::white, ground, face);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::ToolTipBase, face);
    dark.setColor(QPalette::ToolTipText, text);
    return dark;
}

// WCAG 2 relative luminance of an sRGB colour, and the contrast ratio of two colours.
double Luminance(QRgb rgb) {
    const auto linear = [](int c8) {
        const double c = c8 / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct TextArea {
    QString name;
    QWidget* page; // the widget the text is drawn on
    QRect rect;    // in the window's coordinates
};

// Where each visible text of `window` is drawn: the inside of a label (within its border), the
// caption in the middle of a push button, the page of a text box, list or tree.
QList<TextArea> TextAreas(QWidget& window) {
    QList<TextArea> areas;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != &window)
            continue;
        QWidget* page = w;
        QRect local;
        if (const auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty())
                continue;
            local = label->contentsRect();
        } else if (const auto* button = qobject_cast<QPushButton*>(w)) {
            const QSize caption = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
            local = QRect(QPoint(), caption);
            local.moveCenter(button->rect().center());
            local &= button->rect().adjusted(4, 4, -4, -4);
        } else if (const auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
            if (edit->document()->isEmpty())
                continue;
            page = edit->viewport();
        } else if (const auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (view->model()->rowCount() == 0)
                continue;
            page = view->viewport();
        } else {
            continue;
        }
        if (page != w)
            local = page->rect();
        areas.append({w->objectName(), page,
                      QRect(page->mapTo(&window, local.topLeft()), local.size()) & window.rect()});
    }
    return areas;
}

struct Colours {
    QRgb background;
    QRgb text;
};

// Text covers less than half of its area, so the median pixel (by luminance) shows the ground,
// also where a style shades a button face; of the rest, the pixel that stands out most from it
// shows the text.
// Only pixels the area's own widget shows count: a neighbour's border that overlaps it, or the
// forecast panel over the rows, is not its text. Empty when the area is wholly covered.
std::optional<Colours> Measure(QWidget& window, const QImage& shot, const TextArea& area) {
    QList<QRgb> pixels;
    for (int y = area.rect.top(); y <= area.rect.bottom(); ++y) {
        for (int x = area.rect.left(); x <= area.rect.right(); ++x) {
            const QWidget* top = window.childAt(x, y);
            if (top == area.page || area.page->isAncestorOf(top))
                pixels.append(shot.pixel(x, y) | 0xFF000000u);
        }
    }
    if (pixels.isEmpty())
        return std::nullopt;
    const auto middle = pixels.begin() + pixels.size() / 2;
    std::nth_element(pixels.begin(), middle, pixels.end(),
                     [](QRgb a, QRgb b) { return Luminance(a) < Luminance(b); });
    const QRgb background = *middle;
    const QRgb text = *std::max_element(pixels.cbegin(), pixels.cend(), [&](QRgb a, QRgb b) {
        return Contrast(a, background) < Contrast(b, background);
    });
    return Colours{background, text};
}

QString Hex(QRgb rgb) {
    return QColor(rgb).name();
}

} // namespace

class TestDarkPalette : public QObject {
    Q_OBJECT
private slots:
    void textsStayLegible_data();
    void textsStayLegible();
};

void TestDarkPalette::textsStayLegible_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("among"); // texts that must be among those measured
    const std::pair<const char*, QStringList> windows[] = {
        {"main window", {"Label2(0)", "lblTemp(0)", "Label5", "lblStamp", "Status", "cmdExit"}},
        {"forecast panel", {"lblforcast", "lblForeHead(0)", "txtForecast(0)", "cmdBack"}},
        {"text viewer", {"txtOutput"}},
        {"picker", {"TreeView1", "cmdAddCity", "lstSelectedCities", "cmdOK"}},
        {"About box", {"Label1", "Label7", "Command1"}},
    };
    for (const char* style : {"Fusion", "Windows"})
        for (const auto& [window, among] : windows)
            QTest::addRow("%s, %s", window, style) << style << window << among;
}

// Under a dark system palette and style, every text of every window is drawn on the windows'
// own light ground and reaches a contrast of 4.5:1 (WCAG AA), measured on the rendered pixels.
void TestDarkPalette::textsStayLegible() {
    QFETCH(QString, style);
    QFETCH(QString, window);
    QFETCH(QStringList, among);
    // The style and palette are the whole application's: the next row and test start from
    // the ones this one found.
    const auto restore = qScopeGuard(
        [oldStyle = QApplication::style()->name(), oldPalette = QApplication::palette()] {
            QApplication::setStyle(oldStyle);
            QApplication::setPalette(oldPalette);
        });
    QApplication::setStyle(QStyleFactory::create(style));
    QApplication::setPalette(DarkPalette());

    // A fetched row, a statement and a stamp: every kind of text the main window shows.
    MainWindowFixture f(
        {QStringLiteral("Springfield, Illinois [SPI]"), QStringLiteral("Lakeview, Vermont [LKV]")});
    const QByteArray bytes = cirrovane::test::ReadFixture(QStringLiteral("app/statement.txt"));
    QVERIFY(!bytes.isEmpty());
    f.server.replyFor = [&](const QByteArray&) { return bytes; };
    f.window->show();
    f.window->RefreshCities();

    std::optional<frmOptions> picker;
    std::optional<frmAbout> about;
    QWidget* shown = f.window.get();
    if (window == QLatin1String("forecast panel")) {
        // The first city's forecast keeps its row above the panel.
        f.window->selectViewButton(ViewButton{0, ViewButton::Kind::Forecast}.index());
    } else if (window == QLatin1String("text viewer")) {
        // The full text in black; a statement is red on white by design, 4:1.
        f.window->selectViewButton(ViewButton{0, ViewButton::Kind::FullText}.index());
        shown = f.window->textViewer();
    } else if (window == QLatin1String("picker")) {
        picker.emplace(f.settings, f.boxes,
                       cirrovane::test::FixturePath(QStringLiteral("locations/small.txt")),
                       f.window.get());
        shown = &*picker;
    } else if (window == QLatin1String("About box")) {
        about.emplace(f.window.get());
        about->Prepare(f.window->windowIcon(), QStringLiteral("Questions or comments\r\nto us"));
        shown = &*about;
    }
    QVERIFY(shown);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));

    // A text cursor or focus frame is no text of ours.
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    const QImage shot = shown->grab().toImage();
    QCOMPARE(shot.size(), shown->size()); // areas are measured in the window's own pixels
    const QList<TextArea> areas = TextAreas(*shown);
    QStringList failures; // all of them, so one run shows every unreadable text
    QStringList measured;
    for (const TextArea& area : areas) {
        const std::optional<Colours> c = Measure(*shown, shot, area);
        if (!c)
            continue;
        measured << area.name;
        const double ratio = Contrast(c->text, c->background);
        const QString seen = QStringLiteral("%1: %2 on %3, %4:1")
                                 .arg(area.name, Hex(c->text), Hex(c->background))
                                 .arg(ratio, 0, 'f', 2);
        if (ratio < 4.5)
            failures << seen;
        // Every designed ground is light; a dark one means the system's palette got in.
        else if (Luminance(c->background) <= 0.4)
            failures << seen + QStringLiteral(" (dark ground)");
    }
    for (const QString& name : among)
        QVERIFY2(measured.contains(name), qPrintable(name + QStringLiteral(" was not measured")));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1String("; "))));
}

QTEST_MAIN(TestDarkPalette)
#include "test_darkpalette.moc"
