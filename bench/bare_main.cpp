// cirrovane-bench-bare: the floor for start-up and memory. A plain Qt Widgets window titled
// "Cirrovane", of the main window's size, holding the same widgets (a mix from
// cirrovane-bench-update --widgets), and nothing else.
//   cirrovane-bench-bare --mix MIX [--count]
// --count prints the number of widgets made and ends instead of showing the window.

#include "WidgetMix.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>
#include <cstdio>

namespace {

QWidget* Make(const QString& kind, QWidget* parent) {
    const QString text = QStringLiteral("N/A");
    if (kind == QLatin1String("QPlainTextEdit"))
        return new QPlainTextEdit(text, parent);
    if (kind == QLatin1String("QTextEdit"))
        return new QTextEdit(text, parent);
    if (kind == QLatin1String("QRadioButton"))
        return new QRadioButton(text, parent);
    if (kind == QLatin1String("QPushButton"))
        return new QPushButton(text, parent);
    if (kind == QLatin1String("QCheckBox"))
        return new QCheckBox(text, parent);
    if (kind == QLatin1String("QLineEdit"))
        return new QLineEdit(text, parent);
    if (kind == QLatin1String("QLabel"))
        return new QLabel(text, parent);
    if (kind == QLatin1String("QMenu"))
        return new QMenu(text, parent);
    if (kind == QLatin1String("QFrame"))
        return new QFrame(parent);
    return new QWidget(parent);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QString mix;
    bool count = false;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--mix") && i + 1 < args.size())
            mix = args[++i];
        else if (args[i] == QLatin1String("--count"))
            count = true;
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Cirrovane"));
    window.resize(611, 378);
    int placed = 0;
    for (const QString& entry : mix.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList part = entry.split(QLatin1Char(':'));
        if (part.size() != 3 || !MixClasses().contains(part[0])) {
            std::fprintf(stderr, "cirrovane-bench-bare: bad mix entry %s\n", qPrintable(entry));
            return 2;
        }
        const int visible = part[1].toInt();
        const int hidden = part[2].toInt();
        for (int k = 0; k < visible + hidden; ++k) {
            QWidget* w = Make(part[0], &window);
            if (k >= visible || qobject_cast<QMenu*>(w)) {
                w->hide();
                continue;
            }
            // A grid of small cells, as the window's rows of labels and buttons are.
            w->setGeometry(8 + (placed % 8) * 74, 8 + (placed / 8) * 22, 70, 20);
            ++placed;
        }
    }
    if (count) {
        std::printf("%lld\n", static_cast<long long>(window.findChildren<QWidget*>().size()));
        return 0;
    }
    window.show();
    return QApplication::exec();
}
