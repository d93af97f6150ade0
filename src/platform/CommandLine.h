#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. It is read before any window system is touched, so
// --help and --version answer without a display.
struct CommandLine {
    enum class Action { Run, Exit };
    Action action = Action::Run;
    int exitCode = 0;
    QString output;   // for standard output
    QString error;    // for standard error
    QString platform; // Qt's -platform argument, if given
    QString display;  // Qt's -display argument, if given
};

// Needs a QCoreApplication for the program name in the usage line.
[[nodiscard]] CommandLine ParseCommandLine(const QStringList& arguments);
