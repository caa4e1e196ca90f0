// Start-up of the desktop program: the command line, the self-test, a check for a display, the
// main window with the document the command line names, and the event loop.
#pragma once

#include "ui/window/commandline.h"

#include <QApplication>

#include <functional>

// The desktop program's application object: an exception that some handler let through ends
// in the general error message instead of passing through Qt's event loop.
class TGuardedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *aReceiver, QEvent *aEvent) override;
};

class Tfrmmain;

// Runs the program and returns its exit code. aSelfTest stands in for the string builder's
// self-test, so that a failing one can be tried.
int RunStrandloom(int argc, char *argv[], const std::function<bool()> &aSelfTest = {});

// Whether a display can be reached for the platform Qt would choose; false means the program
// could not show a window.
bool DisplayAvailable();

// Opens in aWindow what the command line asks for: its file (through OpenFile), or the text
// read from aInputFd (standard input) as a document without a file name. A file or input that
// cannot be read is shown in a message box over the window, which keeps its empty document.
void OpenStartDocument(Tfrmmain &aWindow, const TStartArguments &aArguments, int aInputFd = 0);
