// strandloom-batch: runs one engine operation, or a recipe of them, on a document from the
// shell, or a recipe over many files in place.
#include "batch/batchencodings.h"
#include "batch/batchescape.h"
#include "batch/batchinput.h"
#include "batch/batchoutput.h"
#include "batch/batchrecipe.h"
#include "batch/batchstream.h"
#include "batch/batchthread.h"
#include "batch/batchusage.h"
#include "document/filteredrun.h"
#include "document/recipe.h"
#include "document/recipereplay.h"
#include "engine/operations.h"
#include "filter/filtertext.h"
#include "support/codecs.h"
#include "support/collation.h"
#include "support/error.h"
#include "support/filenames.h"
#include "support/progress.h"
#include "support/stopsignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <malloc.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// The runner's own pseudo-operation that changes nothing: with --times it shows what reading
// and writing a document cost on their own.
constexpr const char *kIdentity = "identity";

struct Options {
    QString in;
    QString out;
    QString source;
    QString sourceOut;
    std::optional<TBatchLineEnd> lineEnd;
    std::optional<TFileEncoding> encoding;
    std::optional<TFileEncoding> outEncoding;
    bool progress = false;
    bool times = false;
    bool hasRange = false;
    TRange range;
    std::shared_ptr<TSelectionFilter> filter; // --filter
    QString filterText;
    const TOperation *operation = nullptr;
    bool identity = false; // "identity": read and write back, nothing in between
    QStringList arguments;
    // Recipe mode: the --recipe files and -e steps, in the order given.
    struct RecipePart {
        bool inlineStep;
        QString text; // the file name, or the -e step
    };
    std::vector<RecipePart> recipeParts;
    bool inPlace = false;
    QStringList files; // with --in-place
    int jobs = 0;      // 0: one per core
    bool dryRun = false;
    bool explain = false;       // --explain: say whether the job streams, and do nothing
    std::optional<qint32> seed; // --seed, for shuffle
};

// Every message goes through here, so no text taken from the command line or a file can send
// control sequences to the terminal.
void printError(const QString &aText)
{
    QTextStream(stderr) << "strandloom-batch: " << EscapeControls(aText) << Qt::endl;
}

int usageError(const QString &aText)
{
    // A reason that is a sentence (a row's check gives one) leaves its full stop to the pointer.
    const QString reason = aText.endsWith(QLatin1Char('.')) ? aText.chopped(1) : aText;
    printError(reason + QStringLiteral("; see 'strandloom-batch --help'"));
    return kExitUsage;
}

// The number of the signal that asked the run to stop, or 0. The handler only sets it; the
// progress hook turns it into a cancel.
std::atomic<int> gStopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// A second Ctrl+C (SIGTERM, SIGHUP) ends the process at once, should the first one not be seen
// soon enough; but never while a file is being overwritten in place, which would leave it
// neither old nor new: that write ends first, and the run then ends as cancelled. A SIGPIPE
// comes from our own writes to a reader that left, never as a user's second try.
void onStopSignal(int aSignal)
{
    int none = 0;
    if (gStopSignal.compare_exchange_strong(none, aSignal) || aSignal == SIGPIPE ||
        HoldingStopSignals())
        return;
    struct sigaction action {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(aSignal, &action, nullptr);
    raise(aSignal); // delivered as the handler returns
}

// No SA_RESTART: a read or write that waits is interrupted. A signal that was ignored when the
// runner started (nohup, a background job of a script) stays ignored.
void installStopHandlers()
{
    struct sigaction action {
    };
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction previous {
        };
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

// Standard input, output or error closed by whoever started us: the first file opened would
// take its number, and reading standard input or writing standard output would then reach that
// file. /dev/null stands in for each one that is closed.
void openClosedStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened < 0)
            std::_Exit(kExitFailure); // nothing could be read or written safely
        if (opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

// Reports a run that ended in aError and gives its exit code: when a stop signal came, the
// error is what the stop caused and the run ends as cancelled, with 128 + the signal.
int reportFailure(const StrandloomError &aError)
{
    if (const int signal = gStopSignal.load(); signal != 0) {
        printError(TCancelledError().message());
        return 128 + signal;
    }
    printError(aError.message());
    return kExitFailure;
}

// The progress hook of work that shows no progress: it only stops at a stop signal.
bool noStopAsked(qint64, qint64)
{
    return gStopSignal.load() == 0;
}

// Reads --source into the text source of the steps.
void readSource(const Options &aOptions, TOperationContext &aContext)
{
    TBatchDocument source = DecodeBatchDocument(ReadBatchInput(aOptions.source), aOptions.encoding,
                                                true, aOptions.source);
    aContext.sourceText = std::move(source.text);
    aContext.sourceLines = std::move(source.lines);
}

// The progress line on standard error: the step and how far it got, redrawn in place at most
// four times a second, and cleared at the end.
class ProgressLine
{
public:
    explicit ProgressLine(bool aShow) : fShow(aShow) { fClock.start(); }
    ~ProgressLine() { clear(); }

    void setStep(const QString &aStep)
    {
        fStep = aStep;
        fShownAt = -1; // a new step shows at once
    }

    bool report(qint64 aDone, qint64 aTotal)
    {
        if (gStopSignal.load() != 0)
            return false;
        if (!fShow || (fShownAt >= 0 && fClock.elapsed() - fShownAt < 250))
            return true;
        fShownAt = fClock.elapsed();
        const QString amount =
            aTotal > 0 ? QStringLiteral("%1%").arg(std::min<qint64>(aDone * 100 / aTotal, 99))
                       : QStringLiteral("%1 MB").arg(double(aDone) / 1e6, 0, 'f', 1);
        show(QStringLiteral("strandloom-batch: %1 %2").arg(fStep, amount));
        return true;
    }

    void clear()
    {
        if (fWidth > 0)
            show(QString());
    }

private:
    void show(const QString &aText)
    {
        const QByteArray text = EscapeControls(aText).toUtf8();
        const QByteArray line = '\r' + text +
                                QByteArray(std::max<qsizetype>(fWidth - text.size(), 0), ' ') +
                                (aText.isEmpty() ? "\r" : "");
        fWidth = text.size();
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
    }

    bool fShow;
    QElapsedTimer fClock;
    qint64 fShownAt = -1;
    qsizetype fWidth = 0;
    QString fStep;
};

// A word of the command line that is text, not a file name: a byte that is not UTF-8 is
// U+FFFD in it, as in a document.
QString plainText(const QString &aWord)
{
    return HasSurrogate(aWord) ? DecodeUtf8(EncodeFileName(aWord)) : aWord;
}

// Sets the option that aName names from aValue; returns an empty text or what is wrong.
QString setValueOption(const QString &aName, const QString &aValue, Options &aOptions)
{
    // A missing range gets the message a recipe step gives it.
    if (aValue.isEmpty() && aName != QLatin1String("--range"))
        return QStringLiteral("%1 needs a value").arg(aName);
    if (aName == QLatin1String("--in"))
        aOptions.in = aValue;
    else if (aName == QLatin1String("--out"))
        aOptions.out = aValue;
    else if (aName == QLatin1String("--source"))
        aOptions.source = aValue;
    else if (aName == QLatin1String("--source-out"))
        aOptions.sourceOut = aValue;
    else if (aName == QLatin1String("--recipe"))
        aOptions.recipeParts.push_back({false, aValue});
    else if (aName == QLatin1String("--jobs")) {
        bool ok = false;
        aOptions.jobs = aValue.toInt(&ok);
        if (!ok || aOptions.jobs < 1)
            return QStringLiteral("--jobs must be a number of 1 or more, not '%1'").arg(aValue);
    } else if (aName == QLatin1String("--seed")) {
        bool ok = false;
        aOptions.seed = aValue.toInt(&ok);
        if (!ok || *aOptions.seed < 0)
            return QStringLiteral("--seed must be a number from 0 to 2147483647, not '%1'")
                .arg(aValue);
    } else if (aName == QLatin1String("--range")) {
        QString problem;
        if (!ParseLineRange(aValue, aOptions.range, problem))
            return problem;
        aOptions.hasRange = true;
    } else if (aName == QLatin1String("--filter")) {
        auto filter = std::make_shared<TSelectionFilter>();
        QString problem;
        if (!ParseFilterText(aValue, *filter, problem))
            return problem;
        aOptions.filter = std::move(filter);
        aOptions.filterText = aValue;
    } else {
        TFileEncoding encoding;
        if (!ParseBatchEncoding(aValue, encoding))
            return QStringLiteral("%1 must be one of %2 (got '%3')")
                .arg(aName, BatchEncodingNames(), aValue);
        (aName == QLatin1String("--encoding") ? aOptions.encoding : aOptions.outEncoding) =
            encoding;
    }
    return QString();
}

// In recipe mode the words are the files to change in place; the options that belong to one
// operation or one output have no meaning there.
int checkRecipeOptions(const QStringList &aWords, Options &aOptions)
{
    if (aOptions.hasRange)
        return usageError(QStringLiteral("--range belongs to a step of a recipe "
                                         "(-e '--range F:L STEP')"));
    if (aOptions.filter)
        return usageError(QStringLiteral("--filter belongs to a step of a recipe "
                                         "(-e \"--filter 'TEXT' STEP\")"));
    if (aOptions.inPlace) {
        if (aWords.isEmpty())
            return usageError(QStringLiteral("--in-place needs the files to change"));
        if (!aOptions.in.isEmpty() || !aOptions.out.isEmpty() || !aOptions.sourceOut.isEmpty())
            return usageError(QStringLiteral("--in-place takes no --in, --out or --source-out"));
        aOptions.files = aWords;
        return -1;
    }
    if (aOptions.dryRun || aOptions.jobs > 0)
        return usageError(QStringLiteral("--jobs and --dry-run go with --in-place"));
    if (!aWords.isEmpty())
        return usageError(
            QStringLiteral("a recipe takes no operation; '%1' is neither an option nor a file "
                           "(files to change go after --in-place)")
                .arg(aWords.first()));
    return -1;
}

// Returns -1 when the command line is complete, else the exit code to end with.
int parseCommandLine(const QStringList &aArgs, Options &aOptions)
{
    static const QStringList valueOptions{"--in",    "--out",      "--source",       "--source-out",
                                          "--range", "--encoding", "--out-encoding", "--recipe",
                                          "--jobs",  "--seed",     "--filter"};
    // Their values are file names, kept as the bytes given (DecodeFileName).
    static const QStringList fileOptions{"--in", "--out", "--source", "--source-out", "--recipe"};
    QStringList words;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < aArgs.size(); ++i) {
        const QString &arg = aArgs[i];
        if (optionsEnded || !arg.startsWith(QLatin1String("--"))) {
            if (!optionsEnded && arg == QLatin1String("-h")) {
                QTextStream(stdout) << BatchUsage();
                return 0;
            }
            if (!optionsEnded && arg == QLatin1String("-e")) {
                if (i + 1 >= aArgs.size())
                    return usageError(QStringLiteral("-e needs a step"));
                aOptions.recipeParts.push_back({true, plainText(aArgs[++i])});
                continue;
            }
            words << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? arg : arg.left(equals);
        if (valueOptions.contains(name)) {
            QString value;
            if (equals >= 0)
                value = arg.mid(equals + 1);
            else if (i + 1 < aArgs.size())
                value = aArgs[++i];
            if (!fileOptions.contains(name))
                value = plainText(value);
            const QString problem = setValueOption(name, value, aOptions);
            if (!problem.isEmpty())
                return usageError(problem);
            continue;
        }
        bool *flag = nullptr;
        if (name == QLatin1String("--help")) {
            QTextStream(stdout) << BatchUsage();
            return 0;
        } else if (name == QLatin1String("--crlf")) {
            aOptions.lineEnd = TBatchLineEnd::CrLf;
        } else if (name == QLatin1String("--lf")) {
            aOptions.lineEnd = TBatchLineEnd::Lf;
        } else if (name == QLatin1String("--progress")) {
            flag = &aOptions.progress;
        } else if (name == QLatin1String("--times")) {
            flag = &aOptions.times;
        } else if (name == QLatin1String("--in-place")) {
            flag = &aOptions.inPlace;
        } else if (name == QLatin1String("--dry-run")) {
            flag = &aOptions.dryRun;
        } else if (name == QLatin1String("--explain")) {
            flag = &aOptions.explain;
        } else {
            return usageError(QStringLiteral("unknown option '%1'").arg(name));
        }
        if (equals >= 0)
            return usageError(QStringLiteral("%1 takes no value").arg(name));
        if (flag)
            *flag = true;
    }
    if (!aOptions.recipeParts.empty()) {
        if (aOptions.seed)
            return usageError(QStringLiteral("--seed goes with shuffle; a recipe's shuffle "
                                             "step holds its own SEED"));
        return checkRecipeOptions(words, aOptions);
    }
    if (aOptions.inPlace || aOptions.dryRun || aOptions.jobs > 0)
        return usageError(QStringLiteral("--in-place, --jobs and --dry-run run a recipe: give "
                                         "--recipe FILE or -e STEP"));
    for (QString &word : words)
        word = plainText(word);
    if (words.isEmpty())
        return usageError(QStringLiteral("no operation given"));
    if (words.first() == QLatin1String(kIdentity)) {
        if (words.size() > 1)
            return usageError(QStringLiteral("%1 takes no arguments").arg(kIdentity));
        aOptions.identity = true;
        return -1;
    }
    aOptions.operation = FindOperation(words.first());
    if (!aOptions.operation)
        return usageError(QStringLiteral("unknown operation '%1'").arg(words.first()));
    aOptions.arguments = words.mid(1);
    if (aOptions.operation->name == QLatin1String("shuffle") && aOptions.arguments.isEmpty()) {
        // Without a seed, a new order each run.
        aOptions.arguments << QString::number(
            aOptions.seed ? *aOptions.seed
                          : qint32(QRandomGenerator::global()->bounded(quint32(INT_MAX))));
    } else if (aOptions.seed) {
        return usageError(QStringLiteral("--seed goes with shuffle given without its SEED"));
    }
    return -1;
}

// One output as the file it ends up in: its identity (FileIdentity; for standard output the
// file it leads to), and whether it is written as it is (a device, a FIFO, a name for one of
// our descriptors) rather than replaced or overwritten from the start.
struct OutputFile {
    QByteArray identity;
    bool direct = true;
};

OutputFile outputFile(const QString &aName)
{
    if (aName.isEmpty()) // the system's name for our standard output leads to its file
        return {FileIdentity(QStringLiteral("/dev/stdout")), true};
    struct stat status;
    const QByteArray path = EncodeFileName(aName);
    bool direct = false;
    if (::stat(path.constData(), &status) == 0) {
        QByteArray real;
        if (char *resolved = realpath(path.constData(), nullptr)) {
            real = resolved;
            std::free(resolved);
        }
        direct = !S_ISREG(status.st_mode) || IsSystemFileName(path) || IsSystemFileName(real);
    }
    return {FileIdentity(aName), direct};
}

// Two outputs that are one file (one name spelled two ways, a symbolic or a hard link, the
// file standard output goes to) would each put their text where the other's was: one of
// them would be lost. Only two outputs that are both written as they are can share a file.
// Returns -1, or the exit code of the usage error.
int checkOutputsApart(const Options &aOptions)
{
    if (aOptions.sourceOut.isEmpty())
        return -1;
    const OutputFile sourceOut = outputFile(aOptions.sourceOut);
    const OutputFile out = outputFile(aOptions.out);
    if (out.identity.isEmpty() || out.identity != sourceOut.identity ||
        (out.direct && sourceOut.direct))
        return -1;
    if (aOptions.out.isEmpty())
        return usageError(QStringLiteral("--source-out '%1' is the file that standard output "
                                         "goes to; give it a file of its own")
                              .arg(aOptions.sourceOut));
    return usageError(QStringLiteral("--out '%1' and --source-out '%2' are one file; give each "
                                     "a file of its own")
                          .arg(aOptions.out, aOptions.sourceOut));
}

// What one run does to the document: one operation or a recipe.
using Transform = std::function<void(TBatchDocument &, TOperationContext &, ProgressLine &)>;
// What a line-local run does to each block of a stream: the context's lineBase says where the
// block starts.
using BlockSteps = std::function<void(TStringList &, TOperationContext &)>;

// A streamed run's output: each block checked, encoded and written as it comes; --out is put
// in place by the caller once all of it is through.
class RunStream : public TStepsStream
{
public:
    RunStream(const Options &aOptions, const BlockSteps &aSteps, const TOperationContext &aContext)
        : TStepsStream(aSteps, aContext, aOptions.outEncoding, aOptions.lineEnd),
          fName(aOptions.out)
    {}

    void Open() override { fOutput.emplace(fName); }
    void Write(QByteArrayView, const QByteArray &aBytes) override { fOutput->WriteBytes(aBytes); }

    TBatchOutput &Output() { return *fOutput; }

private:
    QString fName;
    std::optional<TBatchOutput> fOutput;
};

// What one run reads and makes: the document and the source. The process
// ends right after the run (std::_Exit in main), and whatever this holds is then simply left
// to the system: freeing a million lines one by one would only delay the exit. run() is
// called once per process; --in-place, which reads many files, does not go through it.
struct RunData {
    TBatchDocument input;
    TOperationContext context;
};

// aBlockRule: the rule of the block steps, or of a transform that has none, for a text of a
// line end, taking the blocks as aRuleWay says (see TStepsStream::setBlockRule).
int run(const Options &aOptions, const Transform &aTransform, const BlockSteps &aBlockSteps = {},
        const TStepsStream::TMakeBlockRule &aBlockRule = {}, TRuleWay aRuleWay = {})
{
    // Never freed, see RunData.
    RunData &data = *new RunData;
    QElapsedTimer clock;
    clock.start();
    qint64 readMs = 0, operationMs = 0;
    // Not by itself when the result goes to the same terminal: the two would mix.
    ProgressLine progress(aOptions.progress || (isatty(STDERR_FILENO) && !(aOptions.out.isEmpty() &&
                                                                           isatty(STDOUT_FILENO))));
    // Installed for the whole run, shown or not: it is what turns a signal into a cancel.
    TProgressScope scope(
        [&progress](qint64 aDone, qint64 aTotal) { return progress.report(aDone, aTotal); });
    try {
        // The second input is read on a thread of its own while the document is read here;
        // when no thread can be had, here after the document.
        TOperationContext &context = data.context;
        std::exception_ptr sourceFailure;
        auto readSourceHere = [&] {
            try {
                readSource(aOptions, context);
            } catch (...) {
                sourceFailure = std::current_exception();
            }
        };
        std::mutex sourceMutex;
        std::condition_variable sourceFinished;
        bool sourceDone = false;
        std::thread sourceReader;
        if (!aOptions.source.isEmpty()) {
            try {
                sourceReader = StartQuietThread([&, state = CurrentProgress()] {
                    {
                        TProgressAdopt adopt(state);
                        readSourceHere();
                    }
                    const std::lock_guard<std::mutex> lock(sourceMutex);
                    sourceDone = true;
                    sourceFinished.notify_all();
                });
            } catch (...) {
                // No thread to be had.
            }
        }
        const bool sourceOnThread = sourceReader.joinable();
        // The hook keeps being asked while the thread reads, so that a stop reaches a read
        // that waits for a writer (a FIFO) there.
        auto joinSource = [&] {
            if (!sourceReader.joinable())
                return;
            {
                std::unique_lock<std::mutex> lock(sourceMutex);
                while (!sourceFinished.wait_for(lock, std::chrono::milliseconds(200),
                                                [&] { return sourceDone; })) {
                    lock.unlock();
                    PollProgress();
                    lock.lock();
                }
            }
            sourceReader.join();
        };
        // The source in the context, or its failure thrown.
        auto finishSource = [&] {
            joinSource();
            if (!aOptions.source.isEmpty() && !sourceOnThread)
                readSourceHere();
            if (sourceFailure)
                std::rethrow_exception(sourceFailure);
        };
        TBatchDocument &input = data.input;
        if (aBlockSteps || aBlockRule) {
            // Every block reads the source, so it comes first.
            finishSource();
            progress.setStep(QStringLiteral("streaming"));
            TBatchInput stream(aOptions.in);
            RunStream work(aOptions, aBlockSteps, context);
            work.setBlockRule(aBlockRule, !aBlockSteps, aRuleWay);
            QByteArray whole;
            TStreamTimes times;
            if (StreamLines(stream, aOptions.encoding, work, whole, times)) {
                work.Output().Flush();
                if (gStopSignal.load() != 0)
                    throw TCancelledError();
                work.Output().Commit();
                if (gStopSignal.load() != 0)
                    throw TCancelledError();
                progress.clear();
                if (aOptions.times)
                    QTextStream(stderr)
                        << QStringLiteral("streamed in %1 ms: reading %2 ms, operation %3 ms, "
                                          "writing %4 ms, at once\n")
                               .arg(clock.elapsed())
                               .arg(times.readMs)
                               .arg(times.workMs)
                               .arg(times.writeMs);
                return 0;
            }
            input = DecodeBatchDocument(whole, aOptions.encoding, false, aOptions.in);
        } else {
            try {
                progress.setStep(QStringLiteral("reading"));
                input = ReadBatchDocument(aOptions.in, aOptions.encoding);
            } catch (...) {
                joinSource();
                throw;
            }
            finishSource();
        }
        TStringList &document = input.lines;
        // Read whole, the work makes a few large tables one after the other: each goes back to
        // the system when freed, rather than staying with the heap (which would rather keep
        // memory once freed for blocks of that size, as a stream reads them) beside the next.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);

        readMs = clock.restart();
        aTransform(input, context, progress);
        operationMs = clock.restart();
        if (gStopSignal.load() != 0)
            throw TCancelledError();

        bool withMark = false;
        const TFileEncoding encoding = BatchOutputEncoding(aOptions.outEncoding, input, withMark);
        const bool sourceOut = context.sourceOutWritten && !aOptions.sourceOut.isEmpty();
        QString problem;
        if (!CheckEncodable(document, encoding, problem) ||
            (sourceOut && !CheckEncodable(TStringList{context.sourceOut}, encoding, problem)))
            throw StrandloomError(problem);

        // Both outputs are made and filled before either is put in place, so that a failing
        // one leaves the other as it was too. Standard output, which cannot wait, is written
        // last before the commits.
        progress.setStep(QStringLiteral("writing"));
        std::optional<TBatchOutput> second;
        if (sourceOut)
            second.emplace(aOptions.sourceOut);
        TBatchOutput output(aOptions.out);
        if (second) {
            second->WriteText(context.sourceOut, encoding, withMark);
            second->Flush();
        }
        output.WriteLines(document, encoding, withMark, aOptions.lineEnd);
        output.Flush();
        // A stop asked for while writing leaves both targets as they were.
        if (gStopSignal.load() != 0)
            throw TCancelledError();
        // A commit that writes into its target (a device, a FIFO, a file with other links) can
        // still fail, so those go first; a rename into place is all that may follow them.
        std::vector<TBatchOutput *> commits{&output};
        if (second)
            commits.insert(second->CommitsByRename() ? commits.end() : commits.begin(), &*second);
        for (TBatchOutput *target : commits)
            target->Commit();
        // A stop that came while a file was overwritten in place waited for the file to be
        // whole; the run still ends as cancelled.
        if (gStopSignal.load() != 0)
            throw TCancelledError();
        progress.clear();
        if (aOptions.times)
            QTextStream(stderr) << QStringLiteral("read %1 ms, operation %2 ms, write %3 ms\n")
                                       .arg(readMs)
                                       .arg(operationMs)
                                       .arg(clock.elapsed());
    } catch (const StrandloomError &e) {
        progress.clear();
        return reportFailure(e);
    } catch (const std::bad_alloc &) {
        progress.clear();
        printError(QStringLiteral("out of memory"));
        return kExitFailure;
    }
    return 0;
}

// --explain: for each step (a name, and why it needs the whole document or nothing), whether it
// works line by line, then whether the job streams.
int explainSteps(const std::vector<std::pair<QString, QString>> &aSteps)
{
    QTextStream out(stdout);
    const QString *whole = nullptr;
    for (const auto &[name, reason] : aSteps) {
        out << EscapeControls(name) << ": "
            << (reason.isEmpty() ? QStringLiteral("line by line") : reason) << '\n';
        if (!whole && !reason.isEmpty())
            whole = &name;
    }
    if (whole)
        out << "holds the whole document: " << EscapeControls(*whole) << " needs it\n";
    else
        out << "streams: every step works line by line, so input of any size runs in a few MB "
               "(UTF-16 input is read whole)\n";
    return 0;
}

// Reads the --recipe files and -e steps in their order into one recipe. Returns -1 when all
// could be read, else the exit code to end with: a fault in a recipe is refused as a usage
// error before anything runs.
int loadRecipe(const Options &aOptions, TRecipe &aRecipe)
{
    // A recipe read from a FIFO waits for its writer; a stop ends that wait.
    TProgressScope scope(noStopAsked);
    for (const Options::RecipePart &part : aOptions.recipeParts) {
        try {
            const TRecipe read =
                part.inlineStep ? ParseRecipe(part.text) : ReadRecipeFile(part.text);
            aRecipe.steps.insert(aRecipe.steps.end(), read.steps.begin(), read.steps.end());
            aRecipe.lines.insert(aRecipe.lines.end(), read.lines.begin(), read.lines.end());
        } catch (const TRecipeError &e) {
            printError(
                (part.inlineStep ? QStringLiteral("-e ") + QuoteRecipeWord(part.text) : part.text) +
                QStringLiteral(", ") + e.message());
            return kExitUsage;
        } catch (const StrandloomError &e) {
            return reportFailure(e);
        }
    }
    // A line number says which line only when there is one text it can be a line of.
    if (aOptions.recipeParts.size() > 1)
        aRecipe.lines.clear();
    return -1;
}

// --in-place: the recipe over every file, then the failures (each named), the files that would
// change (with --dry-run) and a one-line summary.
int runInPlace(const Options &aOptions, const TRecipe &aRecipe)
{
    ProgressLine progress(aOptions.progress || isatty(STDERR_FILENO));
    TOperationContext source;
    try {
        // Installed for the read of the source alone: the files' threads ask aShouldStop.
        TProgressScope scope(noStopAsked);
        if (!aOptions.source.isEmpty())
            readSource(aOptions, source);
    } catch (const StrandloomError &e) {
        progress.clear();
        return reportFailure(e);
    }
    TInPlaceOptions options;
    options.encoding = aOptions.encoding;
    options.outEncoding = aOptions.outEncoding;
    options.lineEnd = aOptions.lineEnd;
    options.jobs = aOptions.jobs > 0 ? aOptions.jobs : QThread::idealThreadCount();
    options.dryRun = aOptions.dryRun;
    progress.setStep(QStringLiteral("files"));
    const std::vector<TInPlaceFile> files = RunRecipeInPlace(
        aRecipe, aOptions.files, source, options, [] { return gStopSignal.load() != 0; },
        [&progress](int aDone, int aTotal) { progress.report(aDone, aTotal); });
    progress.clear();

    int changed = 0, unchanged = 0, failed = 0;
    QTextStream out(stdout);
    for (const TInPlaceFile &file : files) {
        switch (file.outcome) {
        case TInPlaceOutcome::Changed:
            ++changed;
            if (aOptions.dryRun)
                out << EscapeControls(file.name) << '\n';
            break;
        case TInPlaceOutcome::Unchanged:
            ++unchanged;
            break;
        case TInPlaceOutcome::Failed:
            ++failed;
            printError(file.name + QStringLiteral(": ") + file.error);
            break;
        case TInPlaceOutcome::NotDone:
            break;
        }
    }
    out.flush();
    printError(
        QStringLiteral("%1 %2, %3 unchanged, %4 failed")
            .arg(changed)
            .arg(aOptions.dryRun ? QStringLiteral("would change") : QStringLiteral("changed"))
            .arg(unchanged)
            .arg(failed));
    if (const int signal = gStopSignal.load(); signal != 0) {
        printError(TCancelledError().message());
        return 128 + signal;
    }
    return failed > 0 ? kExitFailure : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    openClosedStandardDescriptors();
    installStopHandlers();
    QCoreApplication app(argc, argv);
    // Sorts and duplicates follow the locale the environment names, code point order in the
    // C and POSIX locales, as the other filters of a shell do.
    SetCollationFromEnvironment();
    // File names are kept as the bytes given: QCoreApplication::arguments() would turn a byte
    // that is not UTF-8 into U+FFFD, and the name would then name another file or none.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << DecodeFileName(argv[i]);
    Options options;
    int code = parseCommandLine(arguments, options);
    if (code >= 0)
        return code;
    code = checkOutputsApart(options);
    if (code >= 0)
        return code;

    if (!options.recipeParts.empty()) {
        TRecipe recipe;
        code = loadRecipe(options, recipe);
        if (code >= 0)
            return code;
        const bool streams = FirstWholeDocumentStep(recipe) < 0;
        if (options.explain) {
            std::vector<std::pair<QString, QString>> steps;
            for (size_t i = 0; i < recipe.steps.size(); ++i)
                steps.emplace_back(
                    QStringLiteral("step %1 (%2)").arg(i + 1).arg(recipe.steps[i].operation),
                    WholeDocumentReason(recipe.steps[i]));
            code = explainSteps(steps);
        } else if (options.inPlace) {
            code = runInPlace(options, recipe);
        } else {
            code = run(
                options,
                [&recipe](TBatchDocument &aDocument, TOperationContext &aContext,
                          ProgressLine &aProgress) {
                    RunRecipe(recipe, aDocument.lines, aContext,
                              [&aProgress](size_t, const TRecipeStep &aStep) {
                                  aProgress.setStep(aStep.operation);
                              });
                },
                streams ? BlockSteps([&recipe](TStringList &aLines, TOperationContext &aContext) {
                    RunRecipe(recipe, aLines, aContext);
                })
                        : BlockSteps());
        }
    } else if (options.identity) {
        if (options.explain)
            code = explainSteps({{QString::fromLatin1(kIdentity), QString()}});
        else
            code = run(
                options, [](TBatchDocument &, TOperationContext &, ProgressLine &) {},
                [](TStringList &, TOperationContext &) {},
                [](TLineEnd) -> TBlockRule { return [](QByteArray &, bool) {}; },
                TRuleWay{false, true});
    } else {
        std::vector<TOperationValue> values;
        QString error;
        if (!ParseOperationArgs(*options.operation, options.arguments, values, error))
            return usageError(error);
        const TOperationArgs arguments(std::move(values));
        // A failed operation ends the run, so the engine may change the lines where they are.
        auto runOn = [&](TStringList &aLines, TRange aRange, TOperationContext &aContext) {
            TTTSEngine engine;
            engine.setWorkInPlace(true);
            engine.setLineBase(aContext.lineBase);
            RunOnPassingLines(engine, aLines, aRange, options.filter.get(), [&](TRange aLines) {
                options.operation->run(engine, aLines, arguments, aContext);
            });
        };
        TRecipeStep step;
        step.operation = options.operation->name;
        step.arguments = options.arguments;
        step.wholeDocument = !options.hasRange;
        step.filter = options.filterText;
        const QString reason = WholeDocumentReason(step);
        if (options.explain)
            return explainSteps({{step.operation, reason}});
        code = run(
            options,
            [&](TBatchDocument &aDocument, TOperationContext &aContext, ProgressLine &aProgress) {
                TStringList &lines = aDocument.lines;
                aProgress.setStep(options.operation->name);
                runOn(lines,
                      options.hasRange ? options.range : TRange{0, std::max(lines.Count() - 1, 0)},
                      aContext);
            },
            reason.isEmpty() ? BlockSteps([&](TStringList &aLines, TOperationContext &aContext) {
                runOn(aLines, TRange{0, std::max(aLines.Count() - 1, 0)}, aContext);
            })
                             : BlockSteps(),
            options.operation->blockRule && !options.filter && !options.hasRange
                ? TStepsStream::TMakeBlockRule([&](TLineEnd aLineEnd) {
                      return options.operation->blockRule(arguments, aLineEnd);
                  })
                : TStepsStream::TMakeBlockRule(),
            TRuleWay{options.operation->ruleFromTheEnd,
                     options.operation->ruleSeesBytes &&
                         options.operation->ruleSeesBytes(arguments)});
    }
    // Everything is written and closed by now; freeing millions of lines one by one would only
    // delay the exit.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}
