#include "DisplayCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestDisplayCheck : public QObject {
    Q_OBJECT
private slots:
    void decides_data();
    void decides();
};

void TestDisplayCheck::decides_data() {
    QTest::addColumn<QString>("platform"); // the -platform argument
    QTest::addColumn<QStringList>("env");  // NAME=value pairs
    QTest::addColumn<QString>("problem");  // start of the message, empty when fine
    const QString x0 = QStringLiteral("DISPLAY=:0");
    const QString deadX = QStringLiteral("DISPLAY=:9");
    QTest::newRow("nothing set") << QString() << QStringList() << QStringLiteral("no display");
    QTest::newRow("X display reachable") << QString() << QStringList{x0} << QString();
    QTest::newRow("X display unreachable")
        << QString() << QStringList{deadX} << QStringLiteral("cannot connect to the X display :9");
    QTest::newRow("offscreen needs none")
        << QString() << QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen")} << QString();
    QTest::newRow("offscreen with options")
        << QString() << QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen:size=800x600")}
        << QString();
    QTest::newRow("-platform wins over the variable")
        << QStringLiteral("xcb") << QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen")}
        << QStringLiteral("no display");
    QTest::newRow("explicit xcb without DISPLAY")
        << QString() << QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb")}
        << QStringLiteral("no display");
    QTest::newRow("Wayland session without a socket, X fallback")
        << QString() << QStringList{QStringLiteral("XDG_SESSION_TYPE=wayland"), x0} << QString();
    QTest::newRow("Wayland socket present")
        << QString() << QStringList{QStringLiteral("WAYLAND_DISPLAY=@RUNTIME@/wayland-1")}
        << QString();
    QTest::newRow("Wayland socket missing, no X")
        << QString() << QStringList{QStringLiteral("WAYLAND_DISPLAY=wayland-7")}
        << QStringLiteral("no Wayland display");
    QTest::newRow("fallback list, second one works")
        << QString() << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland;xcb"), x0} << QString();
}

void TestDisplayCheck::decides() {
    QFETCH(QString, platform);
    QFETCH(QStringList, env);
    QFETCH(QString, problem);
    QTemporaryDir runtime;
    QFile socket(runtime.filePath(QStringLiteral("wayland-1")));
    QVERIFY(socket.open(QIODevice::WriteOnly));
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    for (QString pair : env) {
        pair.replace(QLatin1String("@RUNTIME@"), runtime.path());
        environment.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    }
    // Only :0 answers.
    const auto connectX = [](const QString& name) { return name == QLatin1String(":0"); };

    const QString result = DisplayProblem(platform, QString(), environment, connectX);
    if (problem.isEmpty())
        QVERIFY2(result.isEmpty(), qPrintable(result));
    else
        QVERIFY2(result.startsWith(problem), qPrintable(result));
}

QTEST_GUILESS_MAIN(TestDisplayCheck)
#include "test_displaycheck.moc"
