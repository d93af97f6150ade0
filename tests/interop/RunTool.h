#pragma once

#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>
#include <chrono>

struct ToolResult {
    bool finished = false; // ran to its end (not crashed, not timed out, not missing)
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    [[nodiscard]] bool ok() const { return finished && exitCode == 0; }
};

// Runs a helper program to its end in a local event loop, so the test's own interface stays
// live while it runs.
inline ToolResult RunTool(const QString& program, const QStringList& args,
                          const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                          std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    QProcess process;
    process.setProcessEnvironment(env);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    process.start(program, args);
    loop.exec();

    ToolResult result;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        loop.exec(); // until the kill is reaped
    } else {
        result.finished = process.exitStatus() == QProcess::NormalExit &&
                          process.error() != QProcess::FailedToStart;
        result.exitCode = process.exitCode();
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
