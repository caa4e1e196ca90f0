// strandloom-batch: runs one engine operation on a document from the shell.
#include "batch/batchio.h"
#include "batch/batchoperations.h"
#include "support/error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct Options {
    QString in;
    QString out;
    QString source;
    QString sourceOut;
    bool crlf = false;
    bool times = false;
    bool hasRange = false;
    TRange range;
    const BatchOperation *operation = nullptr;
    QStringList arguments;
};

void printError(const QString &aText)
{
    QTextStream(stderr) << "strandloom-batch: " << aText << Qt::endl;
}

int usageError(const QString &aText)
{
    printError(aText);
    QTextStream(stderr) << '\n' << BatchUsage();
    return kExitUsage;
}

bool parseRange(const QString &aText, TRange &aRange)
{
    const QStringList parts = aText.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return false;
    bool okFirst = false, okLast = false;
    aRange.First = parts[0].toInt(&okFirst);
    aRange.Last = parts[1].toInt(&okLast);
    return okFirst && okLast;
}

// Returns -1 when the options are complete, else the exit code to end with.
int parseCommandLine(const QStringList &aArgs, Options &aOptions)
{
    qsizetype i = 1;
    for (; i < aArgs.size(); ++i) {
        const QString &arg = aArgs[i];
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            QTextStream(stdout) << BatchUsage();
            return 0;
        }
        if (!arg.startsWith(QLatin1String("--")))
            break;
        if (arg == QLatin1String("--crlf")) {
            aOptions.crlf = true;
            continue;
        }
        if (arg == QLatin1String("--times")) {
            aOptions.times = true;
            continue;
        }
        QString *target = nullptr;
        if (arg == QLatin1String("--in"))
            target = &aOptions.in;
        else if (arg == QLatin1String("--out"))
            target = &aOptions.out;
        else if (arg == QLatin1String("--source"))
            target = &aOptions.source;
        else if (arg == QLatin1String("--source-out"))
            target = &aOptions.sourceOut;
        else if (arg != QLatin1String("--range"))
            return usageError(QStringLiteral("unknown option %1").arg(arg));
        if (i + 1 >= aArgs.size() || aArgs[i + 1].isEmpty())
            return usageError(QStringLiteral("%1 needs a value").arg(arg));
        const QString &value = aArgs[++i];
        if (target) {
            *target = value;
        } else if (!parseRange(value, aOptions.range)) {
            return usageError(QStringLiteral("--range must be FIRST:LAST, not '%1'").arg(value));
        } else {
            aOptions.hasRange = true;
        }
    }
    if (i >= aArgs.size())
        return usageError(QStringLiteral("no operation given"));
    aOptions.operation = FindBatchOperation(aArgs[i]);
    if (!aOptions.operation)
        return usageError(QStringLiteral("unknown operation '%1'").arg(aArgs[i]));
    aOptions.arguments = aArgs.mid(i + 1);
    return -1;
}

int run(const Options &aOptions, const BatchArgs &aArgs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 readMs = 0, operationMs = 0;
    try {
        // The second input is read on a thread of its own while the document is read here.
        BatchContext context;
        std::exception_ptr sourceFailure;
        std::thread sourceReader;
        if (!aOptions.source.isEmpty()) {
            sourceReader = std::thread([&] {
                try {
                    context.sourceText = DecodeBatchText(ReadBatchInput(aOptions.source));
                    context.sourceLines = SplitLines(context.sourceText);
                } catch (...) {
                    sourceFailure = std::current_exception();
                }
            });
        }
        qint64 nulLine = -1;
        TStringList document;
        try {
            document = DecodeBatchDocument(ReadBatchInput(aOptions.in), &nulLine);
        } catch (...) {
            if (sourceReader.joinable())
                sourceReader.join();
            throw;
        }
        if (sourceReader.joinable())
            sourceReader.join();
        if (sourceFailure)
            std::rethrow_exception(sourceFailure);
        if (nulLine >= 0)
            printError(QStringLiteral("warning: the input holds a NUL character in line %1; "
                                      "the text from there on is ignored")
                           .arg(nulLine + 1));

        TRange range = aOptions.range;
        if (!aOptions.hasRange)
            range = TRange{0, std::max(document.Count() - 1, 0)};

        readMs = clock.restart();
        // The lines as read stay alive to the end, as the window's undo history keeps them:
        // the process ends right after writing, so freeing each replaced line would be work
        // for nothing.
        const TStringList original = document;
        TTTSEngine engine;
        engine.setStrings(&document);
        aOptions.operation->run(engine, range, aArgs, context);
        operationMs = clock.restart();

        const QString lineBreak = aOptions.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
        if (context.sourceOutWritten && !aOptions.sourceOut.isEmpty())
            WriteBatchText(aOptions.sourceOut, context.sourceOut);
        WriteBatchLines(aOptions.out, document, lineBreak);
        if (aOptions.times)
            QTextStream(stderr) << QStringLiteral("read %1 ms, operation %2 ms, write %3 ms\n")
                                       .arg(readMs)
                                       .arg(operationMs)
                                       .arg(clock.elapsed());
    } catch (const StrandloomError &e) {
        printError(e.message());
        return kExitFailure;
    } catch (const std::bad_alloc &) {
        printError(QStringLiteral("out of memory"));
        return kExitFailure;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options options;
    const int early = parseCommandLine(QCoreApplication::arguments(), options);
    if (early >= 0)
        return early;

    std::vector<BatchArgValue> values;
    QString error;
    if (!ParseBatchArgs(*options.operation, options.arguments, values, error))
        return usageError(error);
    const int code = run(options, BatchArgs(std::move(values)));
    // Everything is written and closed by now; freeing millions of lines one by one would only
    // delay the exit.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}
