// Whatever the weather API or the disk does, a pass ends bounded, every good report stays and
// the summary says why: replies no API should send, a disk that is really full, links and
// devices planted where the gateway's files belong, caches gone bad, and a command line that
// asks for too much.
//
// A full disk is a small tmpfs filled to the last byte. Mounting one needs a mount namespace
// of the test's own, entered before any thread starts: as root, or in a user namespace of its
// own where the kernel allows one. Where neither works, the rows that need it are skipped.

#include "FakeWeatherApi.h"
#include "Gateway.h"
#include "GatewayOptions.h"
#include "GatewayTestSupport.h"
#include "HttpDate.h"
#include "LocationsFile.h"
#include "OutcomeNames.h"
#include "OwnedFiles.h"
#include "StationIds.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cirrovane;
using namespace cirrovane::gateway;
using namespace std::chrono_literals;

using Replies = QList<FakeWeatherApi::Reply>;
using Headers = QList<QPair<QByteArray, QByteArray>>;

namespace {

using namespace gateway_test;

// Drives a gateway against a scripted fake weather API and checks, row by row, each station's
// status and reason, the report file, the summary line and what lands in the reply cache. Rig
// bundles one station's setup: a temporary out folder, the fake API, the limits and any mounts it
// made. Its run() builds a fresh Gateway on each call. The ownFiles rows run a good pass, apply a
// Harm's arrange step, run again, then apply its check. g_canMount is set once in main, before any
// thread starts, and decides which rows can mount a disk.
bool g_canMount = false;

// True only when the file opened and the whole text went out in one write.
bool WriteProcFile(const char* path, const QByteArray& text) {
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Mounts made from here on are seen by this process alone and go with it.
bool EnterOwnMountNamespace() {
    // Read before unsharing: once inside a new user namespace, geteuid and getegid report overflow
    // ids until the maps below are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // A plain mount namespace needs CAP_SYS_ADMIN, which root has; failing that, a new user
    // namespace grants it inside, together with a new mount namespace.
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        // setgroups must be denied before an unprivileged process may write gid_map; each map
        // makes id 0 inside stand for the caller's effective id outside, one id each.
        if (!WriteProcFile("/proc/self/setgroups", "deny") ||
            !WriteProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return false;
    }
    // Without recursive private propagation, mounts made later could spread back to the namespace
    // the test came from; this call's result alone decides the return value.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// What one station's passes need: the fake API serving Springfield, the out folder, and
// passes run by one gateway.
struct Rig {
    // KSPI is served from the start, so the first run already has data; rows script extra replies
    // on top of it.
    Rig() : api(kData) { api.serveStation("KSPI"); }
    // Unmounted before the folder they are in goes.
    ~Rig() {
        // Taken from the end, so mounts nested inside earlier ones (a cache bind mount, or
        // um-weather on top of out) go first; MNT_DETACH lets the unmount go through even if a
        // file there is still held.
        while (!mounts.isEmpty())
            ::umount2(QFile::encodeName(mounts.takeLast()).constData(), MNT_DETACH);
    }

    // A tmpfs of 512 KiB at `path`.
    bool mountSmallDisk(const QString& path) {
        // mkpath's result is unchecked; a missing mount point makes the mount call fail instead.
        QDir().mkpath(path);
        if (::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, "size=512k") != 0)
            return false;
        // Recorded only after a successful mount, so the destructor never unmounts anything this
        // rig did not mount.
        mounts << path;
        return true;
    }

    // Each call builds a new Gateway from the rig's current out, api and limits, so a row's
    // changes to limits or out take effect; the passes of one call run one after another on that
    // one gateway.
    StationOutcome run(int passes = 1) {
        GatewayConfig config;
        config.outDir = out;
        config.api = QUrl(api.baseUrl());
        config.contact = "ops@example.org";
        QStringList unknown;
        config.stations =
            SelectStations(ReadLocations(ReadFile(kData + "/locations.txt").toStdString()),
                           ReadStationIds(ReadFile(kData + "/ids.txt")), {"SPI"}, unknown);
        // A fixed clock, so dates in scripted headers are compared against the same moment on
        // every run.
        config.now = [] { return kNow; };
        config.limits = limits;
        Gateway gateway(std::move(config));
        for (int i = 0; i < passes; ++i) {
            // A new spy each pass, so wait() sees only this pass's passFinished; a timeout only
            // warns, and the checks that follow then fail on whatever state was left.
            QSignalSpy finished(&gateway, &Gateway::passFinished);
            gateway.startPass();
            if (!finished.wait(30000))
                qWarning("pass did not finish");
        }
        // Kept on the rig so ownFiles can test the summary line after run returns.
        summary = gateway.summary();
        return gateway.outcomes().at(0);
    }

    [[nodiscard]] QString path(const QString& relative) const { return out + "/" + relative; }
    [[nodiscard]] QString report() const { return path("um-weather/SPI.DAT"); }
    [[nodiscard]] QString stationRecord() const {
        return path(".gateway-cache/stations/KSPI.json");
    }
    // Lists the cached reply files, those whose names end in .d, at any depth under the http
    // cache.
    [[nodiscard]] QStringList cacheEntries() const {
        QStringList found;
        // QDir::System makes links to devices, FIFOs and other special entries show up too, which
        // the rows that plant such links rely on.
        QDirIterator it(path(".gateway-cache/http"), QDir::AllEntries | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (it.fileName().endsWith(".d"))
                found << it.filePath();
        }
        return found;
    }

    QTemporaryDir dir;
    FakeWeatherApi api;
    // Declared after dir, so dir is built first; ownFiles may point out at a subfolder before the
    // first run.
    QString out = dir.path();
    // A short backoff keeps retries quick; the 2 s timeout lies far above what the non-trickling
    // replies need, and upstream lowers it for trickles.
    ApiLimits limits = [] {
        ApiLimits l;
        l.backoff = 20ms;
        l.timeout = 2s;
        return l;
    }();
    QString summary;
    // In mount order; the destructor pops them from the end.
    QStringList mounts;
};

FakeWeatherApi::Reply Reply(int status, QByteArray body, Headers headers = {}) {
    FakeWeatherApi::Reply r;
    r.status = status;
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
}

// A 200 whose length field is set to the given size while the body stays "{}"; upstream passes 200
// << 20, that is 200 MiB.
FakeWeatherApi::Reply Announced(qint64 length) {
    FakeWeatherApi::Reply r = Reply(200, "{}");
    r.length = length;
    return r;
}

FakeWeatherApi::Reply Unannounced(QByteArray body) {
    FakeWeatherApi::Reply r = Reply(200, std::move(body));
    r.length = -2;
    return r;
}

// A short body sent with a 50 ms drip; headersToo sets dripHeaders, the one thing the two deadline
// rows vary.
FakeWeatherApi::Reply Trickle(bool headersToo) {
    FakeWeatherApi::Reply r = Reply(200, R"({"properties": {"features": []}})");
    r.drip = 50ms;
    r.dripHeaders = headersToo;
    return r;
}

void PlantLink(const QString& path, const QString& target) {
    // Any entry already at the path is removed first, since QFile::link does not replace an
    // existing one.
    QFile::remove(path);
    if (!QFile::link(target, path))
        qWarning("cannot plant a link at %s", qPrintable(path));
}

// A failed open or a short write only warns, so the row goes on and its later checks show the
// effect.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
}

// Writes to `folder` until no byte fits.
bool FillDisk(const QString& folder) {
    // Unbuffered, so each write goes straight to the file and the first short write marks where
    // the disk has no room left.
    QFile filler(folder + "/filler");
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'x');
    // Stops at the first 4096-byte block not written whole.
    while (filler.write(block) == block.size()) {
    }
    // True only when the loop ended on a ResourceError, so a write that failed for another reason
    // reports the disk as not filled.
    return filler.error() == QFileDevice::ResourceError;
}

// Permission bits plus setuid, setgid and sticky; the stat result is unchecked, so a missing path
// yields 0.
mode_t Mode(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

// One way the gateway's own files can be attacked or fail: what is done to them between a
// good pass and the next, and what must hold after that pass.
struct Harm {
    // Runs after a good first pass and before the harmed passes; QVERIFY inside it returns only
    // from the lambda, which ownFiles checks for.
    std::function<void(Rig&)> arrange;
    // Runs after the harmed passes and the shared status and reason checks; by default it does
    // nothing.
    std::function<void(Rig&)> check = [](Rig&) {};
    // Rows with this set are skipped where g_canMount is false.
    bool needsMount = false; // the out folder on a small disk of its own
    int passes = 1;          // by one gateway, after the harm
};

// Needed so these types can serve as QTest data columns.
Q_DECLARE_METATYPE(Replies)
Q_DECLARE_METATYPE(Harm)
Q_DECLARE_METATYPE(Headers)

class TestHostileUpstream : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void upstream_data();
    void upstream();
    void ownFiles_data();
    void ownFiles();
    void httpDates_data();
    void httpDates();
    void freshness_data();
    void freshness();
    void twoGatewaysShareAFolder();
    void commandLine_data();
    void commandLine();

private:
    // The other host a redirect may point at, and who must never hear from the gateway.
    std::unique_ptr<FakeWeatherApi> m_elsewhere;
    // The umask the process had when the test case started, put back after every row.
    mode_t m_umask = 022;
};

void TestHostileUpstream::initTestCase() {
    m_elsewhere = std::make_unique<FakeWeatherApi>(kData, QHostAddress("127.0.0.2"));
    // umask can only be read by setting it, so 022 is set, the old mask kept, and the old mask put
    // back.
    m_umask = ::umask(022);
    ::umask(m_umask);
}

// Restores the umask after each row, since the umask 077 row changes it for the whole process.
void TestHostileUpstream::cleanup() {
    ::umask(m_umask);
}

void TestHostileUpstream::upstream_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<Replies>("replies");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reason");
    // The replies below stand for a hostile or broken server, not for anything the API sends.
    const QString obs = "/stations/KSPI/observations/latest";
    const QString forecast = "/zones/forecast/ILZ051/forecast";
    const QString alerts = "/alerts/active?zone=ILZ051";
    // 9 MiB of 'a' (9 << 20 bytes) inside a JSON string, so the body is well-formed and only its
    // size can refuse it.
    const QByteArray nineMiB =
        R"({"properties": {"textDescription": ")" + QByteArray(9 << 20, 'a') + R"("}})";

    QTest::newRow("a body announced over 8 MiB") << obs << Replies{Announced(200 << 20)} << "kept"
                                                 << "observation: body over 8 MiB, not read";
    QTest::newRow("a body growing past 8 MiB, unannounced")
        << obs << Replies{Unannounced(nineMiB)} << "kept"
        << "observation: body over 8 MiB, not read";
    // 64 MiB of spaces at zlib level 9 shrinks to a small body; mid(4) strips the 4-byte length
    // prefix qCompress adds, leaving the plain zlib stream that HTTP deflate carries.
    QTest::newRow("a decompression bomb")
        << forecast
        << Replies{Reply(200, qCompress(QByteArray(64 << 20, ' '), 9).mid(4),
                         {{"Content-Encoding", "deflate"}})}
        << "kept"
        << "forecast: compressed body refused: it expands too far (a decompression bomb)";

    const QByteArray elsewhere = m_elsewhere->baseUrl().toLatin1();
    QTest::newRow("a redirect to another host, which would learn the contact address")
        << obs << Replies{Reply(302, {}, {{"Location", elsewhere + obs.toLatin1()}})} << "kept"
        << "observation: redirected to " + QString::fromLatin1(elsewhere) +
               ", another host: not followed";
    // A relative Location on the same host; the status written shows the moved URL was fetched and
    // the pass ended normally.
    QTest::newRow("a redirect on the API's own host is followed")
        << obs << Replies{Reply(301, {}, {{"Location", obs.toLatin1() + "?moved"}})} << "written"
        << "";
    // Qt sometimes sends a request again on a new connection after a redirect: enough
    // redirects for every attempt, so the loop never ends on its own.
    Replies loop;
    // 100 redirects back to the same URL, far more than the 5 the reason names, so that limit is
    // what ends the loop.
    for (int i = 0; i < 100; ++i)
        loop << Reply(302, {}, {{"Location", obs.toLatin1()}});
    QTest::newRow("a redirect loop") << obs << loop << "kept"
                                     << "observation: more than 5 redirects (a redirect loop)";

    // Both trickle rows run under the 300 ms timeout set in upstream, which is where "0.3 s" comes
    // from.
    QTest::newRow("headers trickling past the deadline")
        << alerts << Replies{Trickle(true)} << "kept"
        << "alerts: timed out after 0.3 s";
    QTest::newRow("a body trickling past the deadline")
        << alerts << Replies{Trickle(false)} << "kept"
        << "alerts: timed out after 0.3 s";

    // Two hours after the reply's own Date: more than a pass waits.
    const QByteArray date = "Thu, 24 Dec 2026 21:00:00 GMT";
    // From the Date of 21:00 to the Retry-After of 23:00 is 7200 s; the three date formats below
    // all name that same moment.
    const QString twoHours = "forecast: HTTP 503, asked to wait 7200 s";
    QTest::newRow("Retry-After as an HTTP date")
        << forecast
        << Replies{Reply(503, "{}",
                         {{"Date", date}, {"Retry-After", "Thu, 24 Dec 2026 23:00:00 GMT"}})}
        << "kept" << twoHours;
    QTest::newRow("Retry-After as an RFC 850 date")
        << forecast
        << Replies{Reply(503, "{}",
                         {{"Date", date}, {"Retry-After", "Thursday, 24-Dec-26 23:00:00 GMT"}})}
        << "kept" << twoHours;
    QTest::newRow("Retry-After as an asctime date")
        << forecast
        << Replies{Reply(503, "{}", {{"Date", date}, {"Retry-After", "Thu Dec 24 23:00:00 2026"}})}
        << "kept" << twoHours;
    // With no Date header the wait is counted from config.now, so the expected 7200 s holds only
    // if the fixed clock stands at the same moment as the Date above.
    QTest::newRow("Retry-After as a date, no Date: counted from the clock")
        << forecast << Replies{Reply(429, "{}", {{"Retry-After", "Thu, 24 Dec 2026 23:00:00 GMT"}})}
        << "kept"
        << "forecast: HTTP 429, asked to wait 7200 s";
    // The largest signed 64-bit number as seconds; the reason caps it as more than a day instead
    // of printing the number.
    QTest::newRow("Retry-After beyond any clock")
        << forecast << Replies{Reply(503, "{}", {{"Retry-After", "9223372036854775807"}})} << "kept"
        << "forecast: HTTP 503, asked to wait more than a day";
    // A date in 1994, long before the reply's Date, asks for no wait, so the pass tries again and
    // writes the report.
    QTest::newRow("Retry-After a date already past: tried again")
        << forecast
        << Replies{Reply(503, "{}",
                         {{"Date", date}, {"Retry-After", "Sun, 06 Nov 1994 08:49:37 GMT"}})}
        << "written"
        << "";
}

void TestHostileUpstream::upstream() {
    QFETCH(QString, target);
    QFETCH(Replies, replies);
    QFETCH(QString, status);
    QFETCH(QString, reason);
    Rig g;
    // Every reply in the row's list is scripted for the same target.
    for (const FakeWeatherApi::Reply& r : replies)
        g.api.script(target, r);
    // The trickles against a short deadline; the rest against one they never reach.
    if (replies.first().drip.count() > 0)
        g.limits.timeout = 300ms;
    const StationOutcome outcome = g.run();
    QCOMPARE(outcome.reason, reason);
    QCOMPARE(StatusName(outcome.status), status.toLatin1().constData());
    // A fresh rig has no earlier report, so kept means no file at all and written means one
    // exists.
    QCOMPARE(QFile::exists(g.report()), status == "written");
    // Checked on every row, not only on the redirect rows.
    QCOMPARE(m_elsewhere->requests(), 0);
    // Nothing refused is kept to be read back every pass.
    for (const QString& entry : g.cacheEntries())
        QVERIFY2(QFileInfo(entry).size() < 64 * 1024, qPrintable(entry));
}

void TestHostileUpstream::ownFiles_data() {
    QTest::addColumn<Harm>("harm");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reason");       // a pattern
    QTest::addColumn<QStringList>("warnings"); // patterns of what is logged

    QTest::newRow("a full disk keeps the report, the station record and the cache whole")
        << Harm{[](Rig& g) {
                    // The reports on a small disk of their own, so that space the cache frees
                    // cannot take them; both disks filled to the last byte.
                    const QByteArray old = ReadFile(g.report());
                    // Mounting over um-weather hides the report the first pass wrote, so its bytes
                    // are read beforehand and written back onto the new disk.
                    QVERIFY(g.mountSmallDisk(g.path("um-weather")));
                    WriteBytes(g.report(), old);
                    QVERIFY(QFile::setPermissions(g.report(), kReadableFile));
                    // With the record gone, the next pass must write a new one, which cannot fit.
                    QVERIFY(QFile::remove(g.stationRecord()));
                    // out was itself mounted small by ownFiles, since needsMount is set, so this
                    // fills that disk and the next line fills the report disk.
                    QVERIFY(FillDisk(g.out));
                    QVERIFY(FillDisk(g.path("um-weather")));
                },
                [](Rig& g) {
                    // Only the old report and the filler: no temporary or half-written file is
                    // left behind.
                    QCOMPARE(QDir(g.path("um-weather")).entryList(QDir::Files, QDir::Name),
                             QStringList({"SPI.DAT", "filler"}));
                    QVERIFY(!QFile::exists(g.stationRecord()));
                    // The cache entries that exist must not have been truncated to zero by the
                    // failed writes.
                    for (const QString& entry : g.cacheEntries())
                        QVERIFY2(QFileInfo(entry).size() > 0, qPrintable(entry));
                    // Room again: the next pass writes it all.
                    QVERIFY(QFile::remove(g.path("filler")));
                    QVERIFY(QFile::remove(g.path("um-weather/filler")));
                    // run() builds a new gateway here; with both fillers gone it writes the report
                    // and the station record again.
                    QCOMPARE(StatusName(g.run().status), "written");
                    QVERIFY(ReadFile(g.stationRecord()).contains("ILZ051"));
                },
                true}
        << "kept"
        << "^disk full$" << QStringList{"^cannot keep station records: disk full"};

    QTest::newRow("a link at the report's path is not written through")
        << Harm{[](Rig& g) {
                    // A read-only file behind the link; its content and its 0400 mode must both
                    // survive the pass.
                    WriteBytes(g.path("victim"), "precious");
                    QVERIFY(QFile::setPermissions(g.path("victim"), QFile::ReadOwner));
                    PlantLink(g.report(), g.path("victim"));
                },
                [](Rig& g) {
                    QCOMPARE(ReadFile(g.path("victim")), QByteArray("precious"));
                    QCOMPARE(Mode(g.path("victim")), mode_t(0400));
                    // The link itself stays in place: it is refused, not replaced.
                    QVERIFY(QFileInfo(g.report()).isSymLink());
                }}
        << "kept"
        << "^cannot write .*/um-weather/SPI\\.DAT: it is a symbolic link$" << QStringList();
    // Reading through this link would never reach an end, so the pass must stop at the link test.
    QTest::newRow("a link to /dev/zero at the report's path is not read")
        << Harm{[](Rig& g) { PlantLink(g.report(), "/dev/zero"); }} << "kept"
        << "^cannot write .*/SPI\\.DAT: it is a symbolic link$" << QStringList();
    QTest::newRow("a link in place of the report folder")
        << Harm{[](Rig& g) {
                    // The real folder is moved aside so the link can take its name; victim must
                    // still be empty afterwards.
                    QVERIFY(QDir().rename(g.path("um-weather"), g.path("reports")));
                    QVERIFY(QDir().mkpath(g.path("victim")));
                    PlantLink(g.path("um-weather"), g.path("victim"));
                },
                [](Rig& g) { QVERIFY(QDir(g.path("victim")).isEmpty()); }}
        << "kept"
        << "/um-weather is a symbolic link$"
        << QStringList{"^no report written: .*/um-weather is a symbolic link$"};
    // The record is refused and cannot be rewritten, yet the status is written: losing the record
    // does not keep the report.
    QTest::newRow("a link to /dev/zero in place of the station record")
        << Harm{[](Rig& g) { PlantLink(g.stationRecord(), "/dev/zero"); }} << "written"
        << ""
        << QStringList{"^station record refused: .*KSPI\\.json is a symbolic link$",
                       "^cannot keep station records: .*KSPI\\.json: it is a symbolic link"};
    QTest::newRow("a FIFO in place of the station record is not waited on")
        << Harm{[](Rig& g) {
               QFile::remove(g.stationRecord());
               // Opening a FIFO for reading blocks until a writer comes, so the record must be
               // refused by its type.
               QCOMPARE(::mkfifo(QFile::encodeName(g.stationRecord()).constData(), 0644), 0);
           }}
        << "written"
        << ""
        << QStringList{"^station record refused: .*KSPI\\.json is not a regular file$",
                       "^cannot keep station records: .*KSPI\\.json: it is not a regular file"};
    QTest::newRow("a link in place of the station records' folder")
        << Harm{[](Rig& g) {
                    // The real folder goes first so the link can take its name; nothing may be
                    // written into victim.
                    QVERIFY(QDir(g.path(".gateway-cache/stations")).removeRecursively());
                    QVERIFY(QDir().mkpath(g.path("victim")));
                    PlantLink(g.path(".gateway-cache/stations"), g.path("victim"));
                },
                [](Rig& g) { QVERIFY(QDir(g.path("victim")).isEmpty()); }}
        << "written"
        << "" << QStringList{"^cannot keep station records: .*/stations is a symbolic link"};
    QTest::newRow("a link in place of the reply cache's folder")
        << Harm{[](Rig& g) {
                    // The real cache is moved to out/http so the link can take its name.
                    QVERIFY(QDir().rename(g.path(".gateway-cache/http"), g.path("http")));
                    QVERIFY(QDir().mkpath(g.path("victim")));
                    PlantLink(g.path(".gateway-cache/http"), g.path("victim"));
                },
                [](Rig& g) { QVERIFY(QDir(g.path("victim")).isEmpty()); }}
        << "written"
        << "" << QStringList{"^no reply cache: .*/http is a symbolic link"};
    QTest::newRow("links to /dev/zero in place of the cache's entries are swept")
        << Harm{[](Rig& g) {
                    // Every cached entry becomes a link to /dev/zero; the check requires entries
                    // to exist again and none to be a link, so each was replaced by a real file.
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
                        // Cutting the last 10 bytes leaves each cached body invalid JSON while the
                        // entry still exists.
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
                    // A record whose forecast points at zone ILZ999, which this row expects to
                    // answer 404.
                    WriteBytes(g.stationRecord(), R"({"properties": {"timeZone": )"
                                                  R"("America/Chicago", "forecast": )"
                                                  R"("/zones/forecast/ILZ999"}})");
                },
                [](Rig& g) {
                    // A further pass must recover: the station is looked up again and the record
                    // ends up naming ILZ051.
                    QCOMPARE(StatusName(g.run().status), "written");
                    QVERIFY(ReadFile(g.stationRecord()).contains("ILZ051"));
                }}
        << "kept"
        << "^(forecast|alerts): HTTP 404$" << QStringList();
    // Root writes any folder whatever its mode: only a read-only mount stops it.
    if (g_canMount || ::geteuid() != 0)
        QTest::newRow("a read-only reply cache is said once")
            << Harm{[](Rig& g) {
                        const QString cache = g.path(".gateway-cache/http");
                        const QByteArray path = QFile::encodeName(cache);
                        if (g_canMount) {
                            // Binds the folder onto itself and remounts that bind read-only;
                            // recorded in mounts so the rig unmounts it.
                            QCOMPARE(::mount(path, path, nullptr, MS_BIND, nullptr), 0);
                            g.mounts << cache;
                            QCOMPARE(::mount(nullptr, path, nullptr,
                                             MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr),
                                     0);
                        } else {
                            // Without a mount, taking away write permission stops a user other
                            // than root.
                            QVERIFY(
                                QFile::setPermissions(cache, QFile::ReadOwner | QFile::ExeOwner));
                        }
                        // Each ignoreMessage call lets one matching warning pass; any further "no
                        // reply cache" warning over the two passes fails the row.
                        QTest::failOnWarning(QRegularExpression("^no reply cache"));
                    },
                    [](Rig&) {}, false, 2}
            << "unchanged"
            << "" << QStringList{"^no reply cache: .*/http cannot be written"};
    QTest::newRow("under umask 077 the folders are still readable to the Gopher server")
        << Harm{[](Rig& g) {
                    // The whole out folder goes, so every folder and file is created anew under
                    // umask 077.
                    QVERIFY(QDir(g.out).removeRecursively());
                    ::umask(077);
                },
                [](Rig& g) {
                    // 0755 and 0644 despite the 077 mask: other users can still read what the
                    // gateway writes.
                    QCOMPARE(Mode(g.out), mode_t(0755));
                    QCOMPARE(Mode(g.path("um-weather")), mode_t(0755));
                    QCOMPARE(Mode(g.report()), mode_t(0644));
                }}
        << "written"
        << "" << QStringList();
}

void TestHostileUpstream::ownFiles() {
    QFETCH(Harm, harm);
    QFETCH(QString, status);
    QFETCH(QString, reason);
    QFETCH(QStringList, warnings);
    Rig g;
    if (harm.needsMount) {
        if (!g_canMount)
            QSKIP("no mount namespace of the test's own: cannot make a disk full");
        // The disk goes on a subfolder of the temporary folder, so the rig's destructor can
        // unmount it before the QTemporaryDir removes the tree.
        g.out = g.dir.filePath("out");
        QVERIFY(g.mountSmallDisk(g.out));
    }
    // A good first pass gives each harm a report, a station record and a cache to work on.
    QCOMPARE(StatusName(g.run().status), "written");
    const QByteArray before = ReadFile(g.report());
    // The alerts change, so the next pass has a new report to write.
    g.api.serveStation("KSPI", "special");

    harm.arrange(g);
    // QVERIFY and QCOMPARE in arrange return only from the lambda, so a failure there is caught
    // here before a pass runs on a half-made harm.
    if (QTest::currentTestFailed())
        return;
    // Each listed warning must appear during the passes; an ignoreMessage that is never matched
    // fails the row.
    for (const QString& warning : warnings)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    const StationOutcome outcome = g.run(harm.passes);
    QCOMPARE(StatusName(outcome.status), status.toLatin1().constData());
    // An empty reason pattern becomes ^$, so those rows require no reason at all.
    QVERIFY2(QRegularExpression(reason.isEmpty() ? "^$" : reason).match(outcome.reason).hasMatch(),
             qPrintable(outcome.reason));
    if (outcome.status == StationOutcome::Status::Kept) {
        QVERIFY(g.summary.startsWith("written 0, unchanged 0, kept 1 (SPI: "));
        // When a link has taken the report's or the folder's place, the content is not compared,
        // since reading it would go through the link.
        if (!QFileInfo(g.report()).isSymLink() && !QFileInfo(g.path("um-weather")).isSymLink())
            QCOMPARE(ReadFile(g.report()), before);
    }
    // Runs last and may run further passes on the same rig.
    harm.check(g);
}

void TestHostileUpstream::httpDates_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("utc"); // empty: not a date
    QTest::newRow("IMF-fixdate") << QByteArray("Sun, 06 Nov 1994 08:49:37 GMT")
                                 << "1994-11-06T08:49:37Z";
    QTest::newRow("RFC 850, a year past")
        << QByteArray("Sunday, 06-Nov-94 08:49:37 GMT") << "1994-11-06T08:49:37Z";
    QTest::newRow("RFC 850, a year ahead")
        << QByteArray("Thursday, 24-Dec-26 23:00:00 GMT") << "2026-12-24T23:00:00Z";
    // Year 80 read as 2080 would lie more than 50 years past the reference, so it becomes 1980.
    QTest::newRow("RFC 850, more than 50 years ahead is a year past")
        << QByteArray("Monday, 01-Jan-80 00:00:00 GMT") << "1980-01-01T00:00:00Z";
    QTest::newRow("asctime, one-digit day")
        << QByteArray("Sun Nov  6 08:49:37 1994") << "1994-11-06T08:49:37Z";
    // Second 60 is folded into second 59 of the same minute.
    QTest::newRow("a leap second")
        << QByteArray("Sat, 31 Dec 2016 23:59:60 GMT") << "2016-12-31T23:59:59Z";
    QTest::newRow("the weekday is not checked")
        << QByteArray("Mon, 06 Nov 1994 08:49:37 GMT") << "1994-11-06T08:49:37Z";
    QTest::newRow("no such day") << QByteArray("Sun, 30 Feb 2025 08:49:37 GMT") << "";
    QTest::newRow("not GMT") << QByteArray("Sun, 06 Nov 1994 08:49:37 +0100") << "";
    QTest::newRow("trailing text") << QByteArray("Sun, 06 Nov 1994 08:49:37 GMT x") << "";
    QTest::newRow("seconds, not a date") << QByteArray("120") << "";
}

void TestHostileUpstream::httpDates() {
    QFETCH(QByteArray, text);
    QFETCH(QString, utc);
    // kNow is passed in as the reference that settles the century of two-digit RFC 850 years.
    const auto date = ReadHttpDate(text, kNow);
    // An unreadable date gives an empty optional and so an empty string, matching the rows whose
    // expected value is empty.
    QCOMPARE(date ? date->toUTC().toString(Qt::ISODate) : QString(), utc);
}

void TestHostileUpstream::freshness_data() {
    QTest::addColumn<Headers>("headers");
    QTest::addColumn<int>("maxFresh"); // seconds
    QTest::addColumn<bool>("askedAgain");
    // Dates long past: only Expires less Date can make such a reply fresh.
    const QByteArray date = "Sun, 06 Nov 1994 08:49:37 GMT";
    QTest::newRow("max-age") << Headers{{"Cache-Control", "max-age=300"}} << 3600 << false;
    QTest::newRow("Expires five minutes after Date")
        << Headers{{"Date", date}, {"Expires", "Sun, 06 Nov 1994 08:54:37 GMT"}} << 3600 << false;
    QTest::newRow("Expires as RFC 850")
        << Headers{{"Date", date}, {"Expires", "Sunday, 06-Nov-94 08:54:37 GMT"}} << 3600 << false;
    QTest::newRow("Expires as asctime")
        << Headers{{"Date", date}, {"Expires", "Sun Nov  6 08:54:37 1994"}} << 3600 << false;
    QTest::newRow("Expires unreadable: already past")
        << Headers{{"Date", date}, {"Expires", "0"}} << 3600 << true;
    QTest::newRow("Expires before Date")
        << Headers{{"Date", date}, {"Expires", "Sun, 06 Nov 1994 08:44:37 GMT"}} << 3600 << true;
    // A year of max-age against a maxFresh of 0, so the bound cuts freshness to nothing and the
    // second run asks again.
    QTest::newRow("a year of max-age, past the bound")
        << Headers{{"Cache-Control", "max-age=31536000"}} << 0 << true;
    QTest::newRow("Last-Modified alone: no guess at freshness")
        << Headers{{"Date", "Thu, 24 Dec 2026 21:00:00 GMT"}, {"Last-Modified", date}} << 3600
        << true;
}

void TestHostileUpstream::freshness() {
    QFETCH(Headers, headers);
    QFETCH(int, maxFresh);
    QFETCH(bool, askedAgain);
    Rig g;
    const QString forecast = "/zones/forecast/ILZ051/forecast";
    // Only the forecast gets these headers; its request count after two runs shows whether the
    // cached copy was used.
    g.api.script(forecast, Reply(200, ReadFile(kData + "/forecast-14.json"), headers));
    // 3600 s on most rows, so five minutes of freshness stays within the bound.
    g.limits.maxFresh = std::chrono::seconds(maxFresh);
    QCOMPARE(StatusName(g.run().status), "written");
    // Unchanged either way: the body is the same whether it came from the cache or from a new
    // request.
    QCOMPARE(StatusName(g.run().status), "unchanged");
    QCOMPARE(g.api.requestsTo(forecast), askedAgain ? 2 : 1);
}

// Two gateways writing one folder at the same time, as a second copy started by hand beside
// the service would: every report whole, nothing of either left behind.
void TestHostileUpstream::twoGatewaysShareAFolder() {
    Rig g;
    g.api.serveStation("KBOS", "winter");
    // A 5 ms delay keeps requests in flight, so the two gateways' passes overlap.
    g.api.setDelay(5ms);
    // Builds a gateway for SPI and BOS on the shared out folder; called twice per round so both
    // write the same files.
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
        // Waits for both passes together, bounded at 20 s.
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
    // An empty prepared folder: no staged file from either gateway is left behind.
    QCOMPARE(QDir(g.path(".gateway-cache/http/prepared")).entryList(QDir::Files), QStringList());
}

void TestHostileUpstream::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error"); // empty: accepted
    QTest::addColumn<QStringList>("stations");
    QTest::addColumn<int>("every"); // seconds; 0: one pass
    // Shared prefix of every interval error; the rejected text follows it.
    const QString interval = "not an interval from 1s to 24h (such as 10m, 90s, 1h): ";
    QTest::newRow("--every 24h") << QStringList{"--every", "24h"} << "" << QStringList() << 86400;
    QTest::newRow("--every 25h") << QStringList{"--every", "25h"} << interval + "25h"
                                 << QStringList() << 0;
    // 2147484 s is 2,147,484,000 ms, just past 2^31 − 1 = 2,147,483,647 ms; 24h is 86,400,000 ms,
    // well within.
    QTest::newRow("--every past a timer's 2^31 ms")
        << QStringList{"--every", "2147484s"} << interval + "2147484s" << QStringList() << 0;
    QTest::newRow("--api with a query")
        << QStringList{"--api", "https://api.weather.gov/?station=KSPI"}
        << "the API URL takes no query or fragment: https://api.weather.gov/?station=KSPI"
        << QStringList() << 0;
    QTest::newRow("--api with a fragment")
        << QStringList{"--api", "https://api.weather.gov/#x"}
        << "the API URL takes no query or fragment: https://api.weather.gov/#x" << QStringList()
        << 0;
    QTest::newRow("--api on another scheme")
        << QStringList{"--api", "file:///etc/passwd"}
        << "not an http or https URL: file:///etc/passwd" << QStringList() << 0;
    QTest::newRow("--api with a path: a mirror")
        << QStringList{"--api", "https://mirror.example/nws"} << "" << QStringList() << 0;
    // The list comes back upper-cased, with SPI once and the space before bos dropped.
    QTest::newRow("--stations naming one twice")
        << QStringList{"--stations", "spi,SPI, bos"} << "" << QStringList{"SPI", "BOS"} << 0;
}

void TestHostileUpstream::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(QStringList, stations);
    QFETCH(int, every);
    const ParsedOptions parsed =
        ParseGatewayOptions(QStringList{"cirrovane-gateway", "--out", "/tmp/x"} + arguments);
    QCOMPARE(parsed.text, error);
    // An error makes the program exit with status 2.
    QCOMPARE(parsed.action,
             error.isEmpty() ? ParsedOptions::Action::Run : ParsedOptions::Action::Error);
    // On an error the parsed options are not compared.
    if (!error.isEmpty())
        return;
    QCOMPARE(parsed.options.stations, stations);
    // No --every leaves an empty optional, read as 0, one pass.
    QCOMPARE(parsed.options.every.value_or(std::chrono::seconds(0)).count(), every);
}

int main(int argc, char** argv) {
    // Before QCoreApplication: a process with threads cannot enter a user namespace.
    g_canMount = EnterOwnMountNamespace();
    QCoreApplication app(argc, argv);
    TestHostileUpstream test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hostile_upstream.moc"
