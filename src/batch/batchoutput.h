// Output of strandloom-batch: results written in the encoding, byte-order mark and line ends
// chosen for them, a file only once all of it is written.
#pragma once

#include "batch/batchinput.h"
#include "support/textencoding.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class TFileWriter;

// One output of the runner: a file, written in two steps (nothing changes before Commit), or
// standard output, written directly. Every write checks between slices whether to go on
// (CheckProgress with the bytes written of about aTotalBytes), so a cancel stops a long or
// blocked write.
class TBatchOutput
{
public:
    // Creates the file's writer now, so that an output that cannot be written fails before
    // anything is written anywhere.
    explicit TBatchOutput(const QString &aFileName);
    ~TBatchOutput();
    TBatchOutput(const TBatchOutput &) = delete;
    TBatchOutput &operator=(const TBatchOutput &) = delete;

    // The lines in aEncoding, after its byte-order mark when aWithMark, each followed by its own
    // break (every one by aUniform's when given), the last one only when the list ends with one.
    void WriteLines(const TStringList &aLines, TFileEncoding aEncoding, bool aWithMark,
                    std::optional<TLineEnd> aUniform);
    void WriteText(const QString &aText, TFileEncoding aEncoding, bool aWithMark);
    // Bytes made already (a block of a stream).
    void WriteBytes(const QByteArray &aBytes);
    // Pushes what is buffered to the system, so that a full disk shows before any commit.
    void Flush();
    // True when Commit only renames a finished file into place (or there is nothing to commit,
    // for standard output); false when it still writes into the target.
    bool CommitsByRename() const;
    // Puts a file in place; nothing for standard output.
    void Commit();

private:
    void write(qint64 aTotalBytes, const std::function<void(QIODevice &)> &aWrite);

    QString fName;
    std::unique_ptr<TFileWriter> fWriter;
};

// True when aLines can be written in aEncoding; otherwise aMessage says which character of
// which line (1-based, after aLineBase lines that come before aLines) cannot.
bool CheckEncodable(const TStringList &aLines, TFileEncoding aEncoding, QString &aMessage,
                    qint64 aLineBase = 0);

// The bytes of one block of a stream: aLines in aEncoding (after its byte-order mark with
// aWithMark), each with its break as WriteLines writes it. aLinesOut, the lines of the output
// before them, grows by theirs. Throws CheckEncodable's message, its line counted from the
// start of the output.
QByteArray EncodeStreamBlock(const TStringList &aLines, TFileEncoding aEncoding, bool aWithMark,
                             std::optional<TLineEnd> aUniform, qint64 &aLinesOut);

// The encoding a result is written in and whether it starts with a byte-order mark: the
// input's, unless aChosen says otherwise. UTF-16 in an encoding the input did not have always
// gets its mark, since nothing else tells a reader that it is UTF-16; Windows-1252 has none.
TFileEncoding BatchOutputEncoding(std::optional<TFileEncoding> aChosen,
                                  const TBatchDocument &aInput, bool &aMark);
