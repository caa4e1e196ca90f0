// Start-up of the desktop program.
#include "ui/window/startup.h"

#include "support/documentfile.h"
#include "support/filenames.h"
#include "support/filereading.h"
#include "support/stringbuilder.h"
#include "ui/dialogs/errorreport.h"
#include "ui/window/frmmain.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace {

const char *const kSelfTestFailure = "TStringBuilder failed unit test.";

// What Qt says while it connects to the display; shown only if the connection succeeds.
QStringList gStartupMessages;

// Qt ends the process when its platform plugin cannot start; say why in one line instead of
// its several lines and an abort.
void reportFatal(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        const QString reason = gStartupMessages.isEmpty() ? message : gStartupMessages.first();
        std::fprintf(stderr, "strandloom: cannot open a window: %s\n",
                     qPrintable(reason.section(QLatin1Char('\n'), 0, 0)));
        std::_Exit(1);
    }
    gStartupMessages.append(message);
}

} // namespace

bool TGuardedApplication::notify(QObject *aReceiver, QEvent *aEvent)
{
    try {
        return QApplication::notify(aReceiver, aEvent);
    } catch (...) {
        ReportCurrentError(activeModalWidget() ? activeModalWidget() : activeWindow());
    }
    return false;
}

bool DisplayAvailable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true; // offscreen, vnc and the like need no display
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void OpenStartDocument(Tfrmmain &aWindow, const TStartArguments &aArguments, int aInputFd)
{
    Guard(&aWindow, [&] {
        if (aArguments.readInput) {
            TStringList lines;
            DecodeDocumentBytes(ReadDescriptor(aInputFd, QStringLiteral("standard input")), lines);
            aWindow.Document().Load(std::move(lines), QString());
        } else if (!aArguments.fileName.isEmpty()) {
            aWindow.OpenFile(aArguments.fileName);
        }
    });
}

int RunStrandloom(int argc, char *argv[], const std::function<bool()> &aSelfTest)
{
    // The command line is read first: --help, --version and a mistake need no display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(DecodeFileName(argv[i]));
    const TStartArguments start = ParseStartArguments(arguments);
    switch (start.action) {
    case TStartArguments::TAction::Help:
        std::fputs(StartUsage().toUtf8().constData(), stdout);
        return 0;
    case TStartArguments::TAction::Version:
        std::fputs(StartVersion().toUtf8().constData(), stdout);
        return 0;
    case TStartArguments::TAction::Error:
        std::fprintf(stderr, "strandloom: %s (see strandloom --help)\n",
                     start.error.toUtf8().constData());
        return 2;
    case TStartArguments::TAction::Run:
        break;
    }

    const bool selfTestPassed = aSelfTest ? aSelfTest() : TStringBuilder::UnitTest();
    if (!selfTestPassed) {
        std::fprintf(stderr, "strandloom: %s\n", kSelfTestFailure);
        if (DisplayAvailable() && !QApplication::instance()) {
            QApplication app(argc, argv);
            QMessageBox::critical(nullptr, QStringLiteral("Strandloom"),
                                  QString::fromLatin1(kSelfTestFailure));
        }
        return 1;
    }
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "strandloom: no display to show the window on (DISPLAY and "
                             "WAYLAND_DISPLAY are not set).\n");
        return 1;
    }

    const QtMessageHandler previous = qInstallMessageHandler(reportFatal);
    TGuardedApplication app(argc, argv);
    qInstallMessageHandler(previous);
    for (const QString &message : std::as_const(gStartupMessages))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    gStartupMessages.clear();
    // The settings live under these names (~/.config/Strandloom/Strandloom.conf).
    QApplication::setOrganizationName(QStringLiteral("Strandloom"));
    QApplication::setApplicationName(QStringLiteral("Strandloom"));
    // Ties the windows to the installed desktop entry (its icon and name in a task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("strandloom"));
    Tfrmmain window;
    window.setRemembersSettings(true);
    window.RestoreSettings();
    window.show();
    OpenStartDocument(window, start);
    return app.exec();
}
