// The gateway's own files, whatever the disk does: a disk that is really full, links and
// devices planted where the reports, the station records and the reply cache belong, caches
// gone bad, a umask that would hide them, and two gateways writing one folder. Every good
// report stays and the summary says why.
//
// A full disk is a small tmpfs filled to the last byte. Mounting one needs a mount namespace
// of the test's own, entered before any thread starts: as root, or in a user namespace of its
// own where the kernel allows one. Where neither works, the rows that need it are skipped.
#include "OutcomeNames.h"
#include "OwnedFiles.h"
#include "StationRig.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cirrovane;
using namespace cirrovane::gateway;

namespace {

using namespace gateway_test;

bool g_canMount = false;

bool WriteProcFile(const char* path, const QByteArray& text) {
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Mounts made from here on are seen by this process alone and go with it.
bool EnterOwnMountNamespace() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        if (!WriteProcFile("/proc/self/setgroups", "deny") ||
            !WriteProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

void PlantLink(const QString& path, const QString& target) {
    QFile::remove(path);
    if (!QFile::link(target, path))
        qWarning("cannot plant a link at %s", qPrintable(path));
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
}

// Writes to `folder` until no byte fits.
bool FillDisk(const QString& folder) {
    QFile filler(folder + "/filler");
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    return filler.error() == QFileDevice::ResourceError;
}

mode_t Mode(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

// One way the gateway's own files can be attacked or fail: what is done to them between a
// good pass and the next, and what must hold after that pass.
struct Harm {
    std::function<void(Rig&)> arrange;
    std::function<void(Rig&)> check = [](Rig&) {};
    bool needsMount = false; // the out folder on a small disk of its own
    int passes = 1;          // by one gateway, after the harm
};

Q_DECLARE_METATYPE(Harm)

class TestOwnedFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void ownFiles_data();
    void ownFiles();
    void twoGatewaysShareAFolder();

private:
    mode_t m_umask = 022;
};

void TestOwnedFiles::initTestCase() {
    m_umask = ::umask(022);
    ::umask(m_umask);
}

void TestOwnedFiles::cleanup() {
    ::umask(m_umask);
}

void TestOwnedFiles::ownFiles_data() {
    QTest::addColumn<Harm>("harm");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reason");       // a pattern
    QTest::addColumn<QStringList>("warnings"); // patterns of what is logged

    QTest::newRow("a full disk keeps the report, the station record and the cache whole")
        << Harm{[](Rig& g) {
                    // The reports on a small disk of their own, so that space the cache frees
                    // cannot take them; both disks filled to the last byte.
                    const QByteArray old = ReadFile(g.report());
                    QVERIFY(g.mountSmallDisk(g.path("um-weather")));
                    WriteBytes(g.report(), old);
                    QVERIFY(QFile::setPermissions(g.report(), kReadableFile));
                    QVERIFY(QFile::remove(g.stationRecord()));
                    QVERIFY(FillDisk(g.out));
                    QVERIFY(FillDisk(g.path("um-weather")));
                },
                [](Rig& g) {
                    QCOMPARE(QDir(g.path("um-weather")).entryList(QDir::Files, QDir::Name),
                             QStringList({"SPI.DAT", "filler"}));
                    QVERIFY(!QFile::exists(g.stationRecord()));
                    for (const QString& entry : g.cacheEntries())
                        QVERIFY2(QFileInfo(entry).size() > 0, qPrintable(entry));
                    // Room again: the next pass writes it all.
                    QVERIFY(QFile::remove(g.path("filler")));
                    QVERIFY(QFile::remove(g.path("um-weather/filler")));
                    QCOMPARE(StatusName(g.run().status), "written");
                    QVERIFY(ReadFile(g.stationRecord()).contains("ILZ051"));
                },
                true}
        << "kept"
        << "^disk full$" << QStringList{"^cannot keep station records: disk full"};

    QTest::newRow("a link at the report's path is not written through")
        << Harm{[](Rig& g) {
                    WriteBytes(g.path("victim"), "precious");
                    QVERIFY(QFile::setPermissions(g.path("victim"), QFile::ReadOwner));
                    PlantLink(g.report(), g.path("victim"));
                },
                [](Rig& g) {
                    QCOMPARE(ReadFile(g.path("victim")), QByteArray("precious"));
                    QCOMPARE(Mode(g.path("victim")), mode_t(0400));
                    QVERIFY(QFileInfo(g.report()).isSymLink());
                }}
        << "kept"
        << "^cannot write .*/um-weather/SPI\\.DAT: it is a symbolic link$" << QStringList();
    QTest::newRow("a link to /dev/zero at the report's path is not read")
        << Harm{[](Rig& g) { PlantLink(g.report(), "/dev/zero"); }} << "kept"
        << "^cannot write .*/SPI\\.DAT: it is a symbolic link$" << QStringList();
    QTest::newRow("a link in place of the report folder")
        << Harm{[](Rig& g) {
                    QVERIFY(QDir().rename(g.path("um-weather"), g.path("reports")));
                    QVERIFY(QDir().mkpath(g.path("victim")));
                    PlantLink(g.path("um-weather"), g.path("victim"));
                },
                [](Rig& g) { QVERIFY(QDir(g.path("victim")).isEmpty()); }}
        << "kept"
        << "/um-weather is a symbolic link$"
        << QStringList{"^no report written: .*/um-weather is a symbolic link$"};
    QTest::newRow("a link to /dev/zero in place of the station record")
        << Harm{[](Rig& g) { PlantLink(g.stationRecord(), "/dev/zero"); }} << "written"
        << ""
        << QStringList{"^station record refused: .*KSPI\\.json is a symbolic link$",
                       "^cannot keep station records: .*KSPI\\.json: it is a symbolic link"};
    QTest::newRow("a FIFO in place of the station record is not waited on")
        << Harm{[](Rig& g) {
               QFile::remove(g.stationRecord());
               QCOMPARE(::mkfifo(QFile::encodeName(g.stationRecord()).constData(), 0644), 0);
           }}
        << "written"
        << ""
        << QStringList{"^station record refused: .*KSPI\\.json is not a regular file$",
                       "^cannot keep station records: .*KSPI\\.json: it is not a regular file"};
    QTest::newRow("a link in place of the station records' folder")
        << Harm{[](Rig& g) {
                    QVERIFY(QDir(g.path(".gateway-cache/stations")).removeRecursively());
                    QVERIFY(QDir().mkpath(g.path("victim")));
                    PlantLink(g.path(".gateway-cache/stations"), g.path("victim"));
                },
                [](Rig& g) { QVERIFY(QDir(g.path("victim")).isEmpty()); }}
        << "written"
        << "" << QStringList{"^cannot keep station records: .*/stations is a symbolic link"};
    QTest::newRow("a link in place of the reply cache's folder")
        << Harm{[](Rig& g) {
                    QVERIFY(QDir().rename(g.path(".gateway-cache/http"), g.path("http")));
                    QVERIFY(QDir().mkpath(g.path("victim")));
                    PlantLink(g.path(".gateway-cache/http"), g.path("victim"));
                },
                [](Rig& g) { QVERIFY(QDir(g.path("victim")).isEmpty()); }}
        << "written"
        << "" << QStringList{"^no reply cache: .*/http is a symbolic link"};
    QTest::newRow("links to /dev/zero in place of the cache's entries are swept")
        << Harm{[](Rig& g) {
                    for (const QString& entry : g.cacheEntries())
                        PlantLink(entry, "/dev/zero");
                },
                [](Rig& g) {
                    QVERIFY(!g.cacheEntries().isEmpty());
                    for (const QString& entry : g.cacheEntries())
                        QVERIFY(!QFileInfo(entry).isSymLink());
                }}
        << "written"
        << "" << QStringList();
    QTest::newRow("a cached body that no longer parses is asked for afresh")
        << Harm{[](Rig& g) {
                    for (const QString& entry : g.cacheEntries()) {
                        QFile f(entry);
                        QVERIFY(f.resize(f.size() - 10));
                    }
                },
                [](Rig& g) {
                    // The 304 that handed over the broken body, then the whole reply.
                    QCOMPARE(g.api.requestsTo("/zones/forecast/ILZ051/forecast"), 3);
                }}
        << "written"
        << "" << QStringList();
    QTest::newRow("a kept station record the API no longer stands by is asked for again")
        << Harm{[](Rig& g) {
                    WriteBytes(g.stationRecord(), R"({"properties": {"timeZone": )"
                                                  R"("America/Chicago", "forecast": )"
                                                  R"("/zones/forecast/ILZ999", "county": )"
                                                  R"("/zones/county/ILC167"}})");
                },
                [](Rig& g) {
                    // Written without the forecast of the zone that is gone, and the record
                    // asked for again by the next pass.
                    QVERIFY2(
                        g.details.join('\n').contains("SPI: forecast: HTTP 404, not available"),
                        qPrintable(g.details.join('\n')));
                    QCOMPARE(StatusName(g.run().status), "written");
                    QVERIFY(ReadFile(g.stationRecord()).contains("ILZ051"));
                }}
        << "written"
        << "" << QStringList();
    // The list of the reports written says what the gateway may remove.
    QTest::newRow("a link in place of the list of reports written")
        << Harm{[](Rig& g) {
                    WriteBytes(g.path("victim"), "precious");
                    PlantLink(g.path(".gateway-cache/reports"), g.path("victim"));
                },
                [](Rig& g) {
                    QCOMPARE(ReadFile(g.path("victim")), QByteArray("precious"));
                    QVERIFY(QFileInfo(g.path(".gateway-cache/reports")).isSymLink());
                }}
        << "written"
        << ""
        << QStringList{"^cannot keep the list of the reports written: .*/reports is a symbolic "
                       "link$"};
    QTest::newRow("a list of reports written that names paths outside the folder")
        << Harm{[](Rig& g) {
                    WriteBytes(g.path("victim.DAT"), "precious");
                    WriteBytes(g.path(".gateway-cache/reports"), "../victim\n/victim\nSPI\n");
                },
                [](Rig& g) {
                    QCOMPARE(ReadFile(g.path("victim.DAT")), QByteArray("precious"));
                    QCOMPARE(ReadFile(g.path(".gateway-cache/reports")), QByteArray("SPI\n"));
                }}
        << "written"
        << "" << QStringList();
    // Root writes any folder whatever its mode: only a read-only mount stops it.
    if (g_canMount || ::geteuid() != 0)
        QTest::newRow("a read-only reply cache is said once")
            << Harm{[](Rig& g) {
                        const QString cache = g.path(".gateway-cache/http");
                        const QByteArray path = QFile::encodeName(cache);
                        if (g_canMount) {
                            QCOMPARE(::mount(path, path, nullptr, MS_BIND, nullptr), 0);
                            g.mounts << cache;
                            QCOMPARE(::mount(nullptr, path, nullptr,
                                             MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr),
                                     0);
                        } else {
                            QVERIFY(
                                QFile::setPermissions(cache, QFile::ReadOwner | QFile::ExeOwner));
                        }
                        QTest::failOnWarning(QRegularExpression("^no reply cache"));
                    },
                    [](Rig&) {}, false, 2}
            << "unchanged"
            << "" << QStringList{"^no reply cache: .*/http cannot be written"};
    QTest::newRow("under umask 077 the folders are still readable to the Gopher server")
        << Harm{[](Rig& g) {
                    QVERIFY(QDir(g.out).removeRecursively());
                    ::umask(077);
                },
                [](Rig& g) {
                    QCOMPARE(Mode(g.out), mode_t(0755));
                    QCOMPARE(Mode(g.path("um-weather")), mode_t(0755));
                    QCOMPARE(Mode(g.report()), mode_t(0644));
                }}
        << "written"
        << "" << QStringList();
}

void TestOwnedFiles::ownFiles() {
    QFETCH(Harm, harm);
    QFETCH(QString, status);
    QFETCH(QString, reason);
    QFETCH(QStringList, warnings);
    Rig g;
    // Without a mount of its own a harm takes the write permission from the reply cache's
    // folder; it is given back, passed or failed, so the temporary folder can go.
    const auto writable = qScopeGuard([&g] {
        QFile::setPermissions(g.path(".gateway-cache/http"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    if (harm.needsMount) {
        if (!g_canMount)
            QSKIP("no mount namespace of the test's own: cannot make a disk full");
        g.out = g.dir.filePath("out");
        QVERIFY(g.mountSmallDisk(g.out));
    }
    QCOMPARE(StatusName(g.run().status), "written");
    const QByteArray before = ReadFile(g.report());
    // The alerts change, so the next pass has a new report to write.
    g.api.serveStation("KSPI", "special");

    harm.arrange(g);
    if (QTest::currentTestFailed())
        return;
    for (const QString& warning : warnings)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    const StationOutcome outcome = g.run(harm.passes);
    QCOMPARE(StatusName(outcome.status), status.toLatin1().constData());
    QVERIFY2(QRegularExpression(reason.isEmpty() ? "^$" : reason).match(outcome.reason).hasMatch(),
             qPrintable(outcome.reason));
    if (outcome.status == StationOutcome::Status::Kept) {
        QVERIFY(g.summary.startsWith("written 0, unchanged 0, kept 1 (SPI)"));
        if (!QFileInfo(g.report()).isSymLink() && !QFileInfo(g.path("um-weather")).isSymLink())
            QCOMPARE(ReadFile(g.report()), before);
    }
    harm.check(g);
}

// Two gateways writing one folder at the same time, as a second copy started by hand beside
// the service would: every report whole, nothing of either left behind.
void TestOwnedFiles::twoGatewaysShareAFolder() {
    Rig g;
    g.api.serveStation("KBOS", "winter");
    g.api.setDelay(5ms);
    auto gateway = [&g] {
        GatewayConfig config;
        config.outDir = g.out;
        config.api = QUrl(g.api.baseUrl());
        config.contact = "ops@example.org";
        QStringList unknown;
        config.stations =
            SelectStations(ReadLocations(ReadFile(kData + "/locations.txt").toStdString()),
                           ReadStationIds(ReadFile(kData + "/ids.txt")), {"SPI", "BOS"}, unknown);
        config.now = [] { return kNow; };
        config.limits = g.limits;
        return std::make_unique<Gateway>(std::move(config));
    };
    for (int round = 0; round < 3; ++round) {
        // New alerts each round, so each round writes.
        g.api.serveStation("KSPI", round % 2 ? "special" : "none");
        const auto first = gateway();
        const auto second = gateway();
        QSignalSpy firstDone(first.get(), &Gateway::passFinished);
        QSignalSpy secondDone(second.get(), &Gateway::passFinished);
        first->startPass();
        second->startPass();
        QTRY_COMPARE_WITH_TIMEOUT(firstDone.count() + secondDone.count(), 2, 20000);
        for (const Gateway* one : {first.get(), second.get()}) {
            for (const StationOutcome& o : one->outcomes())
                QVERIFY2(o.status != StationOutcome::Status::Kept, qPrintable(o.reason));
        }
    }
    QCOMPARE(QDir(g.path("um-weather")).entryList(QDir::Files, QDir::Name),
             QStringList({"BOS.DAT", "SPI.DAT"}));
    // The last round's alerts: none.
    QVERIFY(!ReadFile(g.report()).contains("Special weather statement"));
    QVERIFY(ReadFile(g.stationRecord()).contains("ILZ051"));
    QCOMPARE(QDir(g.path(".gateway-cache/http/prepared")).entryList(QDir::Files), QStringList());
}

int main(int argc, char** argv) {
    // Before QCoreApplication: a process with threads cannot enter a user namespace.
    g_canMount = EnterOwnMountNamespace();
    QCoreApplication app(argc, argv);
    TestOwnedFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_owned_files.moc"
