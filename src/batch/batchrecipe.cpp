// One recipe over many files, in place.
#include "batch/batchrecipe.h"

#include "batch/batchthread.h"
#include "support/progress.h"

#include <QBuffer>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <sys/stat.h>

namespace {

// What tells two names of one file apart from two files: the device and the inode when the
// file is there, else the name.
QString fileIdentity(const QString &aName)
{
    struct stat status;
    if (::stat(QFile::encodeName(aName).constData(), &status) == 0)
        return QStringLiteral("%1:%2").arg(status.st_dev).arg(status.st_ino);
    return QFileInfo(aName).absoluteFilePath();
}

TInPlaceOutcome runOnFile(const TRecipe &aRecipe, const QString &aName,
                          const TOperationContext &aSource, const TInPlaceOptions &aOptions)
{
    // A FIFO or a device cannot be written back in place, and reading one may wait for ever.
    struct stat status;
    if (::stat(QFile::encodeName(aName).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        throw StrandloomError(
            QStringLiteral("not a regular file, so it cannot be changed in place"));
    const QByteArray bytes = ReadFileBytes(aName);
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
    WriteLines(buffer, document.lines, encoding, withMark,
               LineBreakText(aOptions.lineEnd.value_or(document.lineEnd)));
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
    std::vector<TInPlaceFile> files;
    std::set<QString> seen;
    for (const QString &name : aFiles) {
        if (seen.insert(fileIdentity(name)).second)
            files.push_back({name, TInPlaceOutcome::NotDone, QString()});
    }

    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    int done = 0;
    auto work = [&] {
        TProgressScope scope([&](qint64, qint64) { return !aShouldStop(); });
        for (size_t i = next++; i < files.size() && !scope.Cancelled() && !aShouldStop();
             i = next++) {
            TInPlaceFile &file = files[i];
            try {
                file.outcome = runOnFile(aRecipe, file.name, aSource, aOptions);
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

    const int jobs = std::clamp(aOptions.jobs, 1, std::max(int(files.size()), 1));
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
        workers.push_back(StartQuietThread(work));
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
