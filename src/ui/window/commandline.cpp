// The desktop program's command line.
#include "ui/window/commandline.h"

namespace {

// Qt's own options that QApplication reads (and takes out of argv) when it starts: the ones
// followed by a value, and the ones without. Either may be written with one dash or two, and a
// value may be joined with "=" (-style=fusion).
const char *const kQtValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "name",          "title",   "qmljsdebugger",
};
// These take no value; written with "=" (-reverse=1) they match no value option and are reported
// as unknown.
const char *const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The match is exact and case-sensitive, on the name without its dashes or "=value".
template <size_t N> bool among(const char *const (&aNames)[N], const QString &aName)
{
    for (const char *name : aNames) {
        if (aName == QLatin1String(name))
            return true;
    }
    return false;
}

// What the program answers instead of opening a window.
TStartArguments answer(TStartArguments::TAction aAction, const QString &aError = QString())
{
    TStartArguments result;
    result.action = aAction;
    result.error = aError;
    return result;
}

TStartArguments failure(const QString &aError)
{
    return answer(TStartArguments::TAction::Error, aError);
}

} // namespace

TStartArguments ParseStartArguments(const QStringList &aArguments)
{
    TStartArguments result;
    bool haveDocument = false;
    QString document; // as given, for the message about a second one
    bool optionsEnded = false;
    for (qsizetype i = 0; i < aArguments.size(); ++i) {
        const QString &arg = aArguments.at(i);
        // A lone "-" is one character long and so never an option: it is taken as the document.
        // After "--", every argument is a document.
        const bool isOption = !optionsEnded && arg.size() > 1 && arg.startsWith(QLatin1Char('-'));
        if (isOption) {
            if (arg == QLatin1String("--")) {
                optionsEnded = true;
                continue;
            }
            // Help and version answer at once, so anything after them is never checked, while an
            // error in an earlier argument is returned first.
            if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
                return answer(TStartArguments::TAction::Help);
            if (arg == QLatin1String("--version"))
                return answer(TStartArguments::TAction::Version);
            // For "--style=fusion" the body is "style=fusion" and the name "style"; one dash or
            // two give the same name.
            const QString body = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
            const qsizetype equals = body.indexOf(QLatin1Char('='));
            const QString name = equals < 0 ? body : body.left(equals);
            if (among(kQtFlagOptions, name) && equals < 0)
                continue;
            if (among(kQtValueOptions, name)) {
                // Without "=", the next argument is taken as the value whatever it is, even "--"
                // or "-h", and skipped; when none is left the option is an error.
                if (equals < 0 && ++i >= aArguments.size())
                    return failure(QStringLiteral("option '%1' needs a value").arg(arg));
                continue;
            }
            return failure(QStringLiteral("unknown option '%1'").arg(arg));
        }
        // The message names the first document and this one, each as written.
        if (haveDocument)
            return failure(
                QStringLiteral("more than one file given ('%1', '%2'); a window shows one file")
                    .arg(document, arg));
        haveDocument = true;
        document = arg;
        // Standard input is read instead of a file: fileName stays empty.
        if (arg == QLatin1String("-"))
            result.readInput = true;
        else
            result.fileName = arg;
    }
    return result;
}

QString StartUsage()
{
    return QStringLiteral(
        "Usage: strandloom [OPTIONS] [FILE]\n"
        "       strandloom [OPTIONS] -\n"
        "\n"
        "Opens the Strandloom window, a workbench for line-oriented text transformation,\n"
        "with FILE as its document, or with the text read from standard input when the\n"
        "file is given as -. Text from standard input is decoded as a file's would be and\n"
        "has no file name: Save asks for one. A FILE that cannot be read is named in a\n"
        "message, and the window opens empty.\n"
        "\n"
        "Options:\n"
        "  -h, --help   show this help\n"
        "  --version    show the name and version\n"
        "  --           end of the options: a FILE may begin with -\n"
        "\n"
        "Qt's own options (-style NAME, -platform NAME, -reverse, ...) are passed on to Qt.\n"
        "The lines of a document can also be transformed without a window: see\n"
        "strandloom-batch --help.\n"
        "\n"
        "Exit status: 0, or 1 when no window could be shown, 2 on a usage error.\n");
}

QString StartVersion()
{
    // QStringLiteral needs a string literal, so STRANDLOOM_VERSION has to expand to one.
    return QStringLiteral("strandloom %1\n").arg(QStringLiteral(STRANDLOOM_VERSION));
}
