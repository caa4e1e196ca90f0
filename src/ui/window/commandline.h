// The desktop program's command line: strandloom [OPTIONS] [FILE | -]. Read before any window or
// display is needed, so that --help, --version and a mistake are answered without one.
#pragma once

#include <QString>
#include <QStringList>

struct TStartArguments {
    enum class TAction {
        Run,     // open the window (with the file or standard input, when given)
        Help,    // print the usage on standard output
        Version, // print the name and version on standard output
        Error,   // print error on standard error: a usage error
    };
    TAction action = TAction::Run;
    // The file to open at start; empty: none.
    QString fileName;
    // "-": the document is read from standard input.
    bool readInput = false;
    // For TAction::Error, what is wrong, in one line without the program's name.
    QString error;
};

// Reads the arguments after the program's name, left to right: --help (-h) and --version are
// answered when met; an unknown option, or a second file, is an error. "--" ends the options.
// Qt's own options (-style NAME, -platform NAME, -reverse, ...) are passed over, left for
// QApplication.
TStartArguments ParseStartArguments(const QStringList &aArguments);

// What --help prints.
QString StartUsage();
// What --version prints: "strandloom VERSION".
QString StartVersion();
