// One recipe over many files, in place.
#include "batch/batchrecipe.h"

#include "batch/batchoutput.h"
#include "batch/batchstream.h"
#include "batch/batchthread.h"
#include "document/recipereplay.h"
#include "support/documentfile.h"
#include "support/filenames.h"
#include "support/filereading.h"
#include "support/filewriter.h"
#include "support/linereader.h"
#include "support/progress.h"

#include <QBuffer>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <set>
#include <sys/stat.h>

QString WholeDocumentReason(const TRecipeStep &aStep)
{
    std::vector<TOperationValue> values;
    const TOperation &operation = CheckedStepOperation(
        aStep, values, [](const QString &aReason) { throw StrandloomError(aReason); });
    if (!Streams(operation, TOperationArgs(std::move(values))))
        return operation.lineLocal ? QStringLiteral("with these arguments it needs the whole "
                                                    "document")
                                   : QStringLiteral("it needs the whole document");
    if (!aStep.wholeDocument)
        return QStringLiteral("its --range counts lines from the start of the document");
    if (!aStep.filter.isEmpty())
        return QStringLiteral("its --filter may choose lines by their number");
    return QString();
}

int FirstWholeDocumentStep(const TRecipe &aRecipe)
{
    for (size_t i = 0; i < aRecipe.steps.size(); ++i) {
        if (!WholeDocumentReason(aRecipe.steps[i]).isEmpty())
            return int(i);
    }
    return -1;
}

namespace {

// A file streamed into the temporary file that replaces it, put in place only when some block
// came out other than it was read. The temporary file is made at the first such block, with
// the file's own bytes before it; a file that does not change is never copied.
class TInPlaceStream : public TStepsStream
{
public:
    TInPlaceStream(const TRecipe &aRecipe, const TBatchInput &aInput, const QString &aName,
                   const TOperationContext &aSource, const TInPlaceOptions &aOptions)
        : TStepsStream(
              [&aRecipe](TStringList &aLines, TOperationContext &aContext) {
                  RunRecipe(aRecipe, aLines, aContext);
              },
              aSource, aOptions.outEncoding, aOptions.lineEnd),
          fInput(aInput), fName(aName), fDryRun(aOptions.dryRun)
    {}

    void Open() override {}
    void Write(QByteArrayView aRead, const QByteArray &aBytes) override
    {
        if (!fChanged && aRead == QByteArrayView(aBytes)) {
            fSame += aRead.size();
            return;
        }
        fChanged = true;
        if (fDryRun)
            return;
        if (!fWriter) {
            fWriter = std::make_unique<TFileWriter>(fName);
            QByteArray piece(qsizetype(1) << 20, Qt::Uninitialized);
            for (qint64 at = 0; at < fSame;) {
                const qsizetype got = fInput.ReadAt(
                    at, piece.data(), qsizetype(std::min<qint64>(piece.size(), fSame - at)));
                if (got <= 0)
                    throw StrandloomError(QStringLiteral("the file changed while it was read"));
                WriteAll(fWriter->Device(), piece.first(got));
                at += got;
            }
        }
        WriteAll(fWriter->Device(), aBytes);
    }
    bool ComparesRead() const override { return true; }

    TInPlaceOutcome Finish()
    {
        if (!fChanged)
            return TInPlaceOutcome::Unchanged;
        if (fWriter) {
            fWriter->Flush();
            CheckProgress(0, 0); // a stop asked for by now leaves the file as it was
            fWriter->Commit();
        }
        return TInPlaceOutcome::Changed;
    }

private:
    const TBatchInput &fInput;
    const QString &fName;
    bool fDryRun;
    qint64 fSame = 0; // the bytes of the blocks that came out as they were read
    bool fChanged = false;
    std::unique_ptr<TFileWriter> fWriter;
};

TInPlaceOutcome runOnFile(const TRecipe &aRecipe, bool aStreams, const QString &aName,
                          const TOperationContext &aSource, const TInPlaceOptions &aOptions)
{
    // A FIFO or a device cannot be written back in place, and reading one may wait for ever.
    struct stat status;
    if (::stat(EncodeFileName(aName).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        throw StrandloomError(
            QStringLiteral("not a regular file, so it cannot be changed in place"));
    QByteArray bytes;
    if (aStreams) {
        TBatchInput input(aName);
        TInPlaceStream work(aRecipe, input, aName, aSource, aOptions);
        TStreamTimes times;
        if (StreamLines(input, aOptions.encoding, work, bytes, times))
            return work.Finish();
    } else {
        bytes = ReadFileBytes(aName);
    }
    TBatchDocument document = DecodeBatchDocument(bytes, aOptions.encoding, false, aName);
    TOperationContext context = aSource;
    RunRecipe(aRecipe, document.lines, context);

    bool withMark = false;
    const TFileEncoding encoding = BatchOutputEncoding(aOptions.outEncoding, document, withMark);
    QString problem;
    if (!CheckEncodable(document.lines, encoding, problem))
        throw StrandloomError(problem);
    // Made in memory first: a file whose bytes come out the same is not touched at all.
    QByteArray result;
    QBuffer buffer(&result);
    buffer.open(QIODevice::WriteOnly);
    WriteLines(buffer, document.lines, encoding, withMark, aOptions.lineEnd);
    buffer.close();
    if (result == bytes)
        return TInPlaceOutcome::Unchanged;
    CheckProgress(0, 0); // a stop asked for by now leaves this file as it was
    if (!aOptions.dryRun)
        SaveBytesToFile(aName, result);
    return TInPlaceOutcome::Changed;
}

} // namespace

std::vector<TInPlaceFile> RunRecipeInPlace(const TRecipe &aRecipe, const QStringList &aFiles,
                                           const TOperationContext &aSource,
                                           const TInPlaceOptions &aOptions,
                                           const std::function<bool()> &aShouldStop,
                                           const std::function<void(int, int)> &aProgress)
{
    const bool streams = FirstWholeDocumentStep(aRecipe) < 0;
    std::vector<TInPlaceFile> files;
    std::set<QByteArray> seen;
    for (const QString &name : aFiles) {
        if (seen.insert(FileIdentity(name)).second)
            files.push_back({name, TInPlaceOutcome::NotDone, QString()});
    }

    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    int done = 0;
    // The workers take files only once all of them are started, and those numbered from
    // `working` on take none.
    bool go = false;
    std::atomic<int> working{INT_MAX};
    auto work = [&](int aWorker) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait(lock, [&] { return go || aWorker >= working; });
        }
        if (aWorker >= working)
            return;
        TProgressScope scope([&](qint64, qint64) { return !aShouldStop(); });
        for (size_t i = next++; i < files.size() && !scope.Cancelled() && !aShouldStop();
             i = next++) {
            TInPlaceFile &file = files[i];
            try {
                file.outcome = runOnFile(aRecipe, streams, file.name, aSource, aOptions);
            } catch (const TCancelledError &) {
                file.outcome = TInPlaceOutcome::NotDone;
            } catch (const StrandloomError &e) {
                file.outcome = TInPlaceOutcome::Failed;
                file.error = e.message();
            } catch (const std::bad_alloc &) {
                file.outcome = TInPlaceOutcome::Failed;
                file.error = QStringLiteral("out of memory");
            }
            std::lock_guard<std::mutex> lock(mutex);
            ++done;
            finished.notify_all();
        }
    };

    // No more threads than files, and no more than the system gives. When it gives no more,
    // memory or threads have run out: half of those that started do the work, and the others
    // end before they take a file, so that the room their stacks took is there for the work.
    // With none at all, this thread does the work itself.
    const int jobs = std::clamp(aOptions.jobs, 1, std::max(int(files.size()), 1));
    std::vector<std::thread> workers;
    workers.reserve(size_t(jobs));
    for (int j = 0; j < jobs; ++j) {
        try {
            workers.push_back(StartQuietThread([&work, j] { work(j); }));
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex);
            working = std::max(int(workers.size()) / 2, 1);
            finished.notify_all();
            break;
        }
    }
    while (int(workers.size()) > working) {
        workers.back().join();
        workers.pop_back();
    }
    {
        const std::lock_guard<std::mutex> lock(mutex);
        go = true;
        finished.notify_all();
    }
    if (workers.empty())
        work(0);
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (done < int(files.size()) && !aShouldStop()) {
            finished.wait_for(lock, std::chrono::milliseconds(200));
            if (aProgress) {
                const int now = done;
                lock.unlock();
                aProgress(now, int(files.size()));
                lock.lock();
            }
        }
    }
    for (std::thread &worker : workers)
        worker.join();
    return files;
}
