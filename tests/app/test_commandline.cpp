#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The built application, with settings, home and runtime folders of its own and no
// display unless the test gives one.
struct AppProcess {
    explicit AppProcess(const QTemporaryDir& dir, const QStringList& extraEnv = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        for (const QString& pair : extraEnv)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        process.setProcessEnvironment(env);
        process.setProgram(QStringLiteral(CIRROVANE_EXE));
    }
    ~AppProcess() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            QSignalSpy(&process, &QProcess::finished).wait(5000);
        }
    }
    // Runs to the end (at most 30 s); false when it did not end.
    bool run(const QStringList& arguments) {
        QSignalSpy finished(&process, &QProcess::finished);
        process.setArguments(arguments);
        process.start();
        return finished.wait(30000) || !finished.isEmpty();
    }
    QProcess process;
};
} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void answersWithoutAWindow_data();
    void answersWithoutAWindow();
    void secondStartHandsOverAndEnds();
};

void TestCommandLine::answersWithoutAWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // in standard output
    QTest::addColumn<QString>("err"); // in standard error
    const QStringList offscreen = {QStringLiteral("QT_QPA_PLATFORM=offscreen")};
    QTest::newRow("--help, no display") << QStringList{QStringLiteral("--help")} << QStringList()
                                        << 0 << QStringLiteral("CIRROVANE_SERVER") << QString();
    QTest::newRow("-h with a display") << QStringList{QStringLiteral("-h")} << offscreen << 0
                                       << QStringLiteral("--version") << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << QStringList() << 0
                               << QStringLiteral("Cirrovane 1.") << QString();
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << offscreen << 2
                                    << QString() << QStringLiteral("frobnicate");
    QTest::newRow("stray argument") << QStringList{QStringLiteral("Springfield")} << offscreen << 2
                                    << QString() << QStringLiteral("'Springfield'");
    QTest::newRow("no display") << QStringList() << QStringList() << 1 << QString()
                                << QStringLiteral("cirrovane: no display");
}

void TestCommandLine::answersWithoutAWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, env);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    AppProcess app(dir, env);
    QVERIFY(app.run(arguments));
    const QString stdOut = QString::fromLocal8Bit(app.process.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(app.process.readAllStandardError());
    QCOMPARE(app.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.process.exitCode(), status);
    QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
    if (status == 0)
        QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
    else // one line that says what is wrong, and for a usage error where to look
        QVERIFY2(stdErr.count(QLatin1Char('\n')) <= 2 && stdOut.isEmpty(), qPrintable(stdErr));
    // Nothing was written to the settings.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("config/Melkora"))));
}

void TestCommandLine::secondStartHandsOverAndEnds() {
    QTemporaryDir dir;
    const QStringList env = {QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                             QStringLiteral("CIRROVANE_SERVER=127.0.0.1:1")};
    AppProcess first(dir, env);
    first.process.start();
    // The first copy is up once its socket is in the runtime folder.
    QTRY_VERIFY_WITH_TIMEOUT(
        !QDir(dir.path()).entryList({QStringLiteral("cirrovane-*")}, QDir::System).isEmpty(),
        30000);

    AppProcess second(dir, env);
    QVERIFY(second.run({}));
    QCOMPARE(second.process.exitCode(), 0);
    QCOMPARE(first.process.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
