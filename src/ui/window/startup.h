// Start-up of the desktop program: the self-test, a check for a display, the main window and
// the event loop.
#pragma once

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

// Runs the program and returns its exit code. aSelfTest stands in for the string builder's
// self-test, so that a failing one can be tried.
int RunStrandloom(int argc, char *argv[], const std::function<bool()> &aSelfTest = {});

// Whether a display can be reached for the platform Qt would choose; false means the program
// could not show a window.
bool DisplayAvailable();
