#include "RecordingMessageBoxes.h"
#include "SettingsStore.h"
#include "frmOptions.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <sys/stat.h>

// Damaged locations files opened through the Options dialog: no crash, every record that
// can be read becomes a node, and a file the user has to replace is named in a message.
namespace {

constexpr qsizetype kLimit = 1024 * 1024;

// The states and cities below the root, one line each: "State" or " City=KEY".
QStringList Describe(QTreeWidget* tree) {
    QStringList out;
    const QTreeWidgetItem* root = tree->topLevelItem(0);
    for (int s = 0; s < root->childCount(); ++s) {
        const QTreeWidgetItem* state = root->child(s);
        out << state->text(0);
        for (int c = 0; c < state->childCount(); ++c)
            out << ' ' + state->child(c)->text(0) + '=' +
                       state->child(c)->data(0, Qt::UserRole).toString();
    }
    return out;
}

QByteArray RandomBytes(qsizetype size, bool commas) {
    QRandomGenerator random(20261214);
    QByteArray bytes(size, '\0');
    for (char& c : bytes) {
        c = char(random.bounded(256));
        if (!commas && c == ',')
            c = '\0';
    }
    return bytes;
}

// One record padded with a long city name to exactly `size` bytes.
QByteArray PaddedRecord(qsizetype size) {
    const QByteArray head("Vermont,"), tail(",LKV\n");
    return head + QByteArray(size - head.size() - tail.size(), 'L') + tail;
}

} // namespace

class TestBadLocations : public QObject {
    Q_OBJECT

private slots:
    void damagedFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("message"); // "", "none" (no city) or "large"
        QTest::addColumn<QString>("added");   // the entry for the first city, "" for none

        const QStringList lakeview{"Vermont", " Lakeview=LKV"};
        QTest::newRow("blank lines")
            << QByteArray("\n\n  \r\n\t\nVermont,Lakeview,LKV\n\n\n") << lakeview << ""
            << "Lakeview, Vermont [LKV]";
        QTest::newRow("short records")
            << QByteArray("Vermont\nTexas,Austin\n,\nVermont,Lakeview,LKV\n\"Texas\",\"A,B\"\n")
            << lakeview << ""
            << "Lakeview, Vermont [LKV]";
        QTest::newRow("only short records")
            << QByteArray("Vermont,Lakeview\nTexas\n") << QStringList{} << "none"
            << "";
        QTest::newRow("empty file") << QByteArray() << QStringList{} << "none"
                                    << "";
        QTest::newRow("broken quotes")
            << QByteArray("\"Vermont,Lakeview,LKV\nTexas,\"Austin,AUS\nTexas,El Paso,\"ELP\n"
                          "Texas,\"Waco\"x\"y,ACT\n")
            << QStringList{"Texas", " El Paso=ELP", " Waco=ACT"} << ""
            << "El Paso, Texas [ELP]";
        QTest::newRow("broken grouping")
            << QByteArray("Vermont,Lakeview,LKV\nTexas,Austin,AUS\nVermont,Rutland,RUT\n")
            << QStringList{"Vermont", " Lakeview=LKV", " Rutland=RUT", "Texas", " Austin=AUS"} << ""
            << "Lakeview, Vermont [LKV]";
        QTest::newRow("duplicate keys")
            << QByteArray("Vermont,Lakeview,LKV\nTexas,Lakeview,LKV\nTexas,Dallas,Vermont\n"
                          "Texas,Dallas,Vermont\n")
            << QStringList{"Vermont",       " Lakeview=LKV",   "Texas",
                           " Lakeview=LKV", " Dallas=Vermont", " Dallas=Vermont"}
            << ""
            << "Lakeview, Vermont [LKV]";
        // A state spelled like the root is a node of its own; its cities cannot be chosen.
        QTest::newRow("state named like the root")
            << QByteArray("United States,Springfield,SPI\n")
            << QStringList{"United States", " Springfield=SPI"} << ""
            << "";
        QTest::newRow("UTF-8 text")
            << QByteArray("Zürich,Zürich,ZÜR\n") << QStringList{"Zürich", " Zürich=ZÜR"} << ""
            << "Zürich, Zürich [ZÜR]";
        QTest::newRow("Latin-1 text") << QByteArray("Z\xfcrich,Z\xfcrich,Z\xdcR\n")
                                      << QStringList{"Zürich", " Zürich=ZÜR"} << ""
                                      << "Zürich, Zürich [ZÜR]";
        QTest::newRow("NUL bytes")
            << QByteArray("Ver\0mont,Lake\0view,L\0V\n", 23)
            << QStringList{QString("Ver") + QChar(0) + "mont",
                           QString(" Lake") + QChar(0) + "view=L" + QChar(0) + "V"}
            << ""
            << QString("Lake") + QChar(0) + "view, Ver" + QChar(0) + "mont [L" + QChar(0) + "V]";
        QTest::newRow("random bytes, no comma")
            << RandomBytes(64 * 1024, false) << QStringList{} << "none"
            << "";
        QTest::newRow("very long line")
            << PaddedRecord(200000)
            << QStringList{"Vermont", ' ' + QString(200000 - 13, 'L') + "=LKV"} << ""
            << QString(200000 - 13, 'L') + ", Vermont [LKV]";
        QTest::newRow("1 MB") << PaddedRecord(kLimit)
                              << QStringList{"Vermont", ' ' + QString(kLimit - 13, 'L') + "=LKV"}
                              << "" << QString(kLimit - 13, 'L') + ", Vermont [LKV]";
        QTest::newRow("a byte more than 1 MB")
            << PaddedRecord(kLimit + 1) << QStringList{} << "large"
            << "";
    }

    void damagedFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, tree);
        QFETCH(QString, message);
        QFETCH(QString, added);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("CirrovaneLocations.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        SettingsStore store(dir.filePath(QStringLiteral("Cirrovane.ini")));
        RecordingMessageBoxes boxes;
        frmOptions dlg(store, boxes, path);

        auto* view = dlg.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        QCOMPARE(view->topLevelItemCount(), 1);
        QCOMPARE(view->topLevelItem(0)->text(0), QStringLiteral("United States"));
        QCOMPARE(Describe(view), tree);

        const QString where = QDir::toNativeSeparators(dir.path());
        QStringList expected;
        if (message == QLatin1String("none"))
            expected << QStringLiteral("The city list CirrovaneLocations.txt in %1 holds no "
                                       "cities.")
                            .arg(where);
        else if (message == QLatin1String("large"))
            expected << QStringLiteral("Cannot read the city list CirrovaneLocations.txt from "
                                       "%1: the file is larger than 1 MB.")
                            .arg(where);
        QCOMPARE(boxes.texts, expected);

        // The first city, if any, can still be added; a non-city is refused as usual.
        const QTreeWidgetItem* state = view->topLevelItem(0)->child(0);
        if (state == nullptr)
            return;
        view->setCurrentItem(state->child(0));
        dlg.findChild<QPushButton*>(QStringLiteral("cmdAddCity"))->click();
        auto* list = dlg.findChild<QListWidget*>(QStringLiteral("lstSelectedCities"));
        QCOMPARE(list->count(), added.isEmpty() ? 0 : 1);
        if (!added.isEmpty())
            QCOMPARE(list->item(0)->text(), added);
        else
            QCOMPARE(boxes.texts, expected + QStringList{"Must select a City name only."});
    }

    // Only a regular file is opened: a FIFO would block before the picker shows. Whatever
    // stands in the file's place, the message names the file.
    void notARegularFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing"
                                 << "No such file or directory";
        QTest::newRow("FIFO") << "fifo"
                              << "not a regular file.";
        QTest::newRow("folder") << "folder"
                                << "not a regular file.";
    }

    void notARegularFile() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("CirrovaneLocations.txt"));
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("CirrovaneLocations.txt")));

        SettingsStore store(dir.filePath(QStringLiteral("Cirrovane.ini")));
        RecordingMessageBoxes boxes;
        frmOptions dlg(store, boxes, path);
        auto* view = dlg.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        QCOMPARE(view->topLevelItem(0)->childCount(), 0);
        QCOMPARE(boxes.texts,
                 QStringList{QStringLiteral("Cannot read the city list CirrovaneLocations.txt "
                                            "from %1: %2")
                                 .arg(QDir::toNativeSeparators(dir.path()), reason)});
    }
};

QTEST_MAIN(TestBadLocations)
#include "test_bad_locations.moc"
