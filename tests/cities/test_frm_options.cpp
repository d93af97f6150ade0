#include "RecordingMessageBoxes.h"
#include "SettingsStore.h"
#include "TestFiles.h"
#include "Twips.h"
#include "frmOptions.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

const QString kLimit =
    QStringLiteral("Only six cities can be selected, delete one or more from list.");
const QString kSelection = QStringLiteral("Must select a City name only.");

// The tree as one line per node: indentation by depth, text, "=", key.
void Describe(const QTreeWidgetItem* node, int depth, QStringList& out) {
    out << QString(depth, ' ') + node->text(0) + '=' + node->data(0, Qt::UserRole).toString();
    for (int i = 0; i < node->childCount(); ++i)
        Describe(node->child(i), depth + 1, out);
}

// A node by its texts from the root, e.g. "United States/Vermont/Lakeview".
QTreeWidgetItem* Node(QTreeWidget* tree, const QString& path) {
    QTreeWidgetItem* node = nullptr;
    for (const QString& text : path.split('/', Qt::SkipEmptyParts)) {
        QTreeWidgetItem* next = nullptr;
        const int n = node ? node->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < n && !next; ++i) {
            QTreeWidgetItem* c = node ? node->child(i) : tree->topLevelItem(i);
            if (c->text(0) == text)
                next = c;
        }
        node = next;
    }
    return node;
}

// Why the item at `index` cannot be read in full, or empty: its box must hold the text with the
// style's margins, and scrolling sideways must bring the whole box into sight.
QString Cut(const QAbstractItemView* view, const QModelIndex& index) {
    const QString text = index.data().toString();
    const QRect box = view->visualRect(index);
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    if (box.width() < view->fontMetrics().horizontalAdvance(text) + 2 * margin)
        return text + QStringLiteral(": cut to %1 pixels").arg(box.width());
    const QScrollBar* bar = view->horizontalScrollBar();
    const int reach =
        view->viewport()->width() +
        (view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : bar->maximum());
    if (box.right() + bar->value() >= reach)
        return text +
               QStringLiteral(": ends at %1, out of reach past %2").arg(box.right()).arg(reach);
    return {};
}

} // namespace

class TestFrmOptions : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        const QString name = QString::fromLatin1(QTest::currentTestFunction()) +
                             QString::fromLatin1(QTest::currentDataTag()) + ".ini";
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(name));
        m_boxes.texts.clear();
    }

    void buildsTreeFromFile() {
        store({"Lakeview, Vermont [LKV]"});
        frmOptions dlg(*m_store, m_boxes, fixture());
        QCOMPARE(m_boxes.texts, QStringList{});
        QCOMPARE(entries(dlg), QStringList{"Lakeview, Vermont [LKV]"});

        auto* tree = dlg.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        QCOMPARE(tree->topLevelItemCount(), 1);
        QStringList nodes;
        Describe(tree->topLevelItem(0), 0, nodes);
        // The blank line and the short record are skipped; Vermont's late record joins its
        // group.
        const QStringList expected{"United States=United States",
                                   " Vermont=Vermont",
                                   "  Lakeview=LKV",
                                   "  Burlington=BTV",
                                   "  Rutland=RUT",
                                   " Texas=Texas",
                                   "  Dallas, Love Field=DAL",
                                   "  El Paso=ELP"};
        QCOMPARE(nodes, expected);
        QVERIFY(tree->topLevelItem(0)->isExpanded());
        QVERIFY(!tree->topLevelItem(0)->child(0)->isExpanded());
        QVERIFY(!tree->topLevelItem(0)->child(1)->isExpanded());
    }

    void layoutIgnoresResizing() {
        frmOptions dlg(*m_store, m_boxes, fixture());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Options"));
        QCOMPARE(dlg.size(), twipsRect(0, 0, 5430, 3150).size());
        const QList<std::pair<QString, QRect>> controls{
            {"TreeView1", twipsRect(0, 0, 2655, 3015)},
            {"cmdAddCity", twipsRect(3000, 120, 375, 555)},
            {"cmdDeleteCity", twipsRect(3000, 600, 375, 555)},
            {"lstSelectedCities", twipsRect(3720, 0, 1695, 2520)},
            {"cmdOK", twipsRect(3720, 2640, 855, 375)}};
        dlg.show();
        dlg.resize(900, 700);
        QCoreApplication::processEvents();
        for (const auto& [name, rect] : controls) {
            auto* w = dlg.findChild<QWidget*>(name);
            QVERIFY2(w, qPrintable(name));
            QCOMPARE(w->geometry(), rect);
        }
        QCOMPARE(button(dlg, "cmdAddCity")->text(), QStringLiteral(">"));
        QCOMPARE(button(dlg, "cmdDeleteCity")->font().pointSize(), 24);
        QCOMPARE(button(dlg, "cmdOK")->text(), QStringLiteral("&OK"));
        QCOMPARE(list(dlg)->selectionMode(), QAbstractItemView::ExtendedSelection);
    }

    void namesForScreenReaders_data() {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("name");
        QTest::newRow("tree") << "TreeView1"
                              << "States and cities";
        QTest::newRow("list") << "lstSelectedCities"
                              << "Chosen cities";
        QTest::newRow(">") << "cmdAddCity"
                           << "Add city";
        QTest::newRow("<") << "cmdDeleteCity"
                           << "Remove city";
    }

    void namesForScreenReaders() {
        QFETCH(QString, widget);
        QFETCH(QString, name);
        frmOptions dlg(*m_store, m_boxes, fixture());
        QAccessibleInterface* read =
            QAccessible::queryAccessibleInterface(dlg.findChild<QWidget*>(widget));
        QVERIFY(read);
        QCOMPARE(read->text(QAccessible::Name), name);
    }

    void everyNameReadsInFull_data() {
        QTest::addColumn<int>("systemPoints");
        QTest::newRow("usual system font") << 0;
        QTest::newRow("16-point system font") << 16;
    }

    // Every state and city of the shipped list, and six of the longest entries it makes, can be
    // read whole whatever the system's font; the six entries all show without scrolling down.
    void everyNameReadsInFull() {
        QFETCH(int, systemPoints);
        const QFont usual = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(usual); });
        if (systemPoints != 0) {
            QFont big = usual;
            big.setPointSize(systemPoints);
            QApplication::setFont(big);
        }
        store({"Washington, District of Columbia [DCA]", "International Falls, Minnesota [INL]",
               "Fayetteville, North Carolina [FAY]", "Springfield, Illinois [SPI]",
               "Parkersburg, West Virginia [PKB]", "Greenville, South Carolina [GSP]"});
        frmOptions dlg(*m_store, m_boxes, QStringLiteral(CIRROVANE_SHIPPED_LOCATIONS));
        auto* tree = dlg.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        tree->expandAll();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCoreApplication::processEvents();

        QStringList cuts;
        int nodes = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it, ++nodes)
            cuts << Cut(tree, tree->indexFromItem(*it));
        QVERIFY(nodes > 100);

        QListWidget* lst = list(dlg);
        QCOMPARE(lst->count(), 6);
        for (int i = 0; i < lst->count(); ++i) {
            const QModelIndex index = lst->model()->index(i, 0);
            cuts << Cut(lst, index);
            const QRect box = lst->visualRect(index);
            if (box.top() < 0 || box.bottom() >= lst->viewport()->height())
                cuts << QStringLiteral("entry %1 of 6 is not wholly in sight").arg(i + 1);
        }
        cuts.removeAll(QString());
        QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1String("; "))));
    }

    void addCity_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("added");
        QTest::newRow("city") << 0 << "United States/Vermont/Lakeview"
                              << ""
                              << "Lakeview, Vermont [LKV]";
        QTest::newRow("city with a comma") << 0 << "United States/Texas/Dallas, Love Field"
                                           << ""
                                           << "Dallas, Love Field, Texas [DAL]";
        QTest::newRow("sixth city") << 5 << "United States/Texas/El Paso"
                                    << ""
                                    << "El Paso, Texas [ELP]";
        QTest::newRow("nothing") << 0 << "" << kSelection << "";
        QTest::newRow("root") << 0 << "United States" << kSelection << "";
        QTest::newRow("state") << 0 << "United States/Vermont" << kSelection << "";
        QTest::newRow("seventh city") << 6 << "United States/Vermont/Lakeview" << kLimit << "";
        QTest::newRow("seventh, state selected") << 6 << "United States/Vermont" << kLimit << "";
    }

    void addCity() {
        QFETCH(int, stored);
        QFETCH(QString, selected);
        QFETCH(QString, message);
        QFETCH(QString, added);
        QStringList before;
        for (int i = 0; i < stored; ++i)
            before << QStringLiteral("c%1").arg(i);
        store(before);
        frmOptions dlg(*m_store, m_boxes, fixture());

        auto* tree = dlg.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        tree->setCurrentItem(Node(tree, selected));
        QCOMPARE(tree->selectedItems().size(), selected.isEmpty() ? 0 : 1);
        button(dlg, "cmdAddCity")->click();

        QCOMPARE(m_boxes.texts, message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(entries(dlg), added.isEmpty() ? before : before + QStringList{added});
    }

    void sameCityTwiceIsSavedTwice() {
        frmOptions dlg(*m_store, m_boxes, fixture());
        auto* tree = dlg.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        tree->setCurrentItem(Node(tree, QStringLiteral("United States/Vermont/Lakeview")));
        button(dlg, "cmdAddCity")->click();
        button(dlg, "cmdAddCity")->click();
        button(dlg, "cmdOK")->click();

        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(m_store->ReadSetting(QStringLiteral("NumSelectedCities")), QStringLiteral("2"));
        QCOMPARE(m_store->ReadSetting(QStringLiteral("City0")),
                 QStringLiteral("Lakeview, Vermont [LKV]"));
        QCOMPARE(m_store->ReadSetting(QStringLiteral("City1")),
                 QStringLiteral("Lakeview, Vermont [LKV]"));
    }

    void removeTakesOnlyTheCurrentEntry() {
        store({"a", "b", "c"});
        frmOptions dlg(*m_store, m_boxes, fixture());
        QListWidget* lst = list(dlg);
        lst->setCurrentRow(1);
        for (int i = 0; i < lst->count(); ++i)
            lst->item(i)->setSelected(true);
        button(dlg, "cmdDeleteCity")->click();
        QCOMPARE(entries(dlg), (QStringList{"a", "c"}));

        lst->setCurrentItem(nullptr);
        button(dlg, "cmdDeleteCity")->click();
        QCOMPARE(entries(dlg), (QStringList{"a", "c"}));

        lst->clear();
        button(dlg, "cmdDeleteCity")->click();
        QCOMPARE(m_boxes.texts, QStringList{});
    }

    void okSavesShorterListOverLonger() {
        store({"a", "b", "c", "d", "e"});
        frmOptions dlg(*m_store, m_boxes, fixture());
        list(dlg)->setCurrentRow(0);
        for (int i = 0; i < 3; ++i)
            button(dlg, "cmdDeleteCity")->click();
        QCOMPARE(entries(dlg), (QStringList{"d", "e"}));
        button(dlg, "cmdOK")->click();

        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(stored(5), (QStringList{"2", "d", "e", "c", "d", "e", ""}));
    }

    void closingWithoutOkWritesNothing_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("close box") << false;
        QTest::newRow("Esc") << true;
    }

    void closingWithoutOkWritesNothing() {
        QFETCH(bool, escape);
        store({"a"});
        frmOptions dlg(*m_store, m_boxes, fixture());
        auto* tree = dlg.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        tree->setCurrentItem(Node(tree, QStringLiteral("United States/Texas/El Paso")));
        button(dlg, "cmdAddCity")->click();
        list(dlg)->setCurrentRow(0);
        button(dlg, "cmdDeleteCity")->click();
        QCOMPARE(entries(dlg), QStringList{"El Paso, Texas [ELP]"});

        dlg.show();
        if (escape)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            QVERIFY(dlg.close());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(stored(1), (QStringList{"1", "a", ""}));
    }

    void unreadableFileLeavesRootAlone_data() {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing") << "nowhere/CirrovaneLocations.txt";
        QTest::newRow("a folder") << "folder";
    }

    void unreadableFileLeavesRootAlone() {
        QFETCH(QString, relative);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder")));
        const QString path = m_dir.filePath(relative);
        store({"a"});
        frmOptions dlg(*m_store, m_boxes, path);

        QCOMPARE(m_boxes.texts.size(), 1);
        const QFileInfo info(path);
        const QString named =
            QStringLiteral("Cannot read the city list %1 from %2: ")
                .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
        QVERIFY2(m_boxes.texts.first().startsWith(named), qPrintable(m_boxes.texts.first()));
        QVERIFY(m_boxes.texts.first().size() > named.size());

        auto* tree = dlg.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("United States"));
        QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
        QCOMPARE(entries(dlg), QStringList{"a"});
    }

private:
    [[nodiscard]] static QString fixture() {
        return cirrovane::test::FixturePath(QStringLiteral("locations/small.txt"));
    }

    void store(const QStringList& cities) {
        m_store->WriteSetting(QStringLiteral("NumSelectedCities"), QString::number(cities.size()));
        for (int i = 0; i < cities.size(); ++i)
            m_store->WriteSetting(QStringLiteral("City%1").arg(i), cities.at(i));
    }

    // NumSelectedCities, then City0 .. City<last>.
    [[nodiscard]] QStringList stored(int last) const {
        QStringList values{m_store->ReadSetting(QStringLiteral("NumSelectedCities"))};
        for (int i = 0; i <= last; ++i)
            values << m_store->ReadSetting(QStringLiteral("City%1").arg(i));
        return values;
    }

    [[nodiscard]] static QPushButton* button(frmOptions& dlg, const char* name) {
        return dlg.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    [[nodiscard]] static QListWidget* list(frmOptions& dlg) {
        return dlg.findChild<QListWidget*>(QStringLiteral("lstSelectedCities"));
    }

    [[nodiscard]] static QStringList entries(frmOptions& dlg) {
        QStringList out;
        for (int i = 0; i < list(dlg)->count(); ++i)
            out << list(dlg)->item(i)->text();
        return out;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
    RecordingMessageBoxes m_boxes;
};

QTEST_MAIN(TestFrmOptions)
#include "test_frm_options.moc"
