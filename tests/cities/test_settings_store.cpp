#include "CityList.h"
#include "SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/inotify.h>
#include <unistd.h>

class TestSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void roundTripSurvivesReopening() {
        const QString entry = QStringLiteral("Dallas, Love Field, Texas [DAL]");
        {
            SettingsStore store(iniPath());
            QCOMPARE(store.ReadSetting(QStringLiteral("City0")), QString());
            store.WriteSetting(QStringLiteral("City0"), entry);
            store.WriteSetting(QStringLiteral("City0"), entry + QStringLiteral(" "));
        }
        const SettingsStore reopened(iniPath());
        QCOMPARE(reopened.ReadSetting(QStringLiteral("City0")), entry + QStringLiteral(" "));
        QCOMPARE(reopened.ReadSetting(QStringLiteral("NumSelectedCities")), QString());
    }

    // Values are kept in the section "Cirrovane", and hand-edited ones read back as text.
    void readsHandEditedFile() {
        writeIni("[Cirrovane]\nNumSelectedCities=2\nCity0=Lakeview, Vermont [LKV]\n"
                 "City1=@ByteArray(Austin Texas [AUS])\n[Other]\nCity2=elsewhere\n");
        const SettingsStore store(iniPath());
        QCOMPARE(store.ReadSetting(QStringLiteral("City0")),
                 QStringLiteral("Lakeview, Vermont [LKV]"));
        QCOMPARE(store.ReadSetting(QStringLiteral("City1")), QStringLiteral("Austin Texas [AUS]"));
        QCOMPARE(store.ReadSetting(QStringLiteral("City2")), QString());
    }

    void readCityList_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("missing count") << QString() << 7 << QStringList{};
        QTest::newRow("zero") << "0" << 7 << QStringList{};
        QTest::newRow("two of seven stored") << "2" << 7 << QStringList{"c0", "c1"};
        QTest::newRow("above six") << "7" << 7 << QStringList{"c0", "c1", "c2", "c3", "c4", "c5"};
        QTest::newRow("not a number") << "2x" << 7 << QStringList{};
        QTest::newRow("missing entry") << "3" << 2 << QStringList{"c0", "c1", ""};
    }

    void readCityList() {
        QFETCH(QString, count);
        QFETCH(int, stored);
        QFETCH(QStringList, expected);
        SettingsStore store(iniPath());
        if (!count.isNull())
            store.WriteSetting(QStringLiteral("NumSelectedCities"), count);
        for (int i = 0; i < stored; ++i)
            store.WriteSetting(QStringLiteral("City%1").arg(i), QStringLiteral("c%1").arg(i));
        QCOMPARE(ReadCityList(store), expected);
    }

    void writingShorterListKeepsOldKeys() {
        SettingsStore store(iniPath());
        WriteCityList(store, {"a", "b", "c", "d", "e"});
        WriteCityList(store, {"x", "y"});
        QCOMPARE(store.ReadSetting(QStringLiteral("NumSelectedCities")), QStringLiteral("2"));
        QCOMPARE(ReadCityList(store), (QStringList{"x", "y"}));
        QCOMPARE(store.ReadSetting(QStringLiteral("City2")), QStringLiteral("c"));
        QCOMPARE(store.ReadSetting(QStringLiteral("City4")), QStringLiteral("e"));

        WriteCityList(store, {});
        QCOMPARE(store.ReadSetting(QStringLiteral("NumSelectedCities")), QStringLiteral("0"));
        QCOMPARE(ReadCityList(store), QStringList{});
    }

    // The whole list reaches the disk in one step: the file is replaced once, by renaming a
    // finished copy over it, under the store's lock file.
    void listIsSavedInOneStep() {
        SettingsStore store(iniPath());
        WriteCityList(store, {"a", "b"});
        const QString name = QFileInfo(iniPath()).fileName();

        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(m_dir.path()).constData(),
                                  IN_MOVED_TO | IN_CREATE) >= 0);
        WriteCityList(store, {"Springfield, Illinois [SPI]", "Albany, New York [ALB]",
                              "Asheville, North Carolina [AVL]", "d", "e", "f"});
        int replaced = 0;
        bool locked = false;
        alignas(inotify_event) char buffer[16384];
        for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                const QString file = event->len ? QFile::decodeName(event->name) : QString();
                if (file == name && (event->mask & IN_MOVED_TO))
                    ++replaced;
                if (file == name + QStringLiteral(".lock") && (event->mask & IN_CREATE))
                    locked = true;
                p += sizeof(inotify_event) + event->len;
            }
        }
        ::close(watch);
        QCOMPARE(replaced, 1);
        QVERIFY(locked);
        QCOMPARE(ReadCityList(SettingsStore(iniPath())).size(), 6);
    }

private:
    [[nodiscard]] QString iniPath() const {
        return m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) +
                              QString::fromLatin1(QTest::currentDataTag()) + ".ini");
    }

    void writeIni(const QByteArray& text) const {
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
