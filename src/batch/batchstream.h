// Streaming: a line-local job runs over its input a block of lines at a time, read, worked on
// and written at once, in memory bounded by a few blocks and the longest line, whatever the
// input's size.
#pragma once

#include "batch/batchinput.h"
#include "engine/operations.h"
#include "support/textencoding.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// An input read a piece at a time: a file, or standard input for an empty name. Opening
// throws "Cannot open file" as ReadFileBytes does.
class TBatchInput
{
public:
    explicit TBatchInput(const QString &aFileName);
    ~TBatchInput();
    TBatchInput(const TBatchInput &) = delete;
    TBatchInput &operator=(const TBatchInput &) = delete;

    // A regular file (also standard input redirected from one): its size is known, and it can
    // be read twice.
    bool Regular() const { return fRegular; }
    // "Standard input", or "File "NAME"", for messages.
    QString Described() const;
    // The bytes from where reading started to the end of a regular file; 0 otherwise.
    qint64 Size() const { return fSize; }
    // Reads up to aMax bytes to aTo; 0 at the end. A pipe, terminal or FIFO is waited for in
    // slices that ask CheckProgress whether to go on. Throws "Cannot read ..." on a failure.
    qsizetype Read(char *aTo, qsizetype aMax);
    // Appends everything still to be read to aBytes.
    void ReadRest(QByteArray &aBytes);
    // Reads aSize bytes at aOffset (from where reading started) of a regular file, without
    // moving on; fewer only at its end.
    qsizetype ReadAt(qint64 aOffset, char *aTo, qsizetype aSize) const;
    // Reading of a regular file goes on at aOffset (from where reading started).
    void Rewind(qint64 aOffset);

private:
    [[noreturn]] void fail(int aError) const;

    QString fName;
    int fFd = -1;
    bool fOwned = false;
    bool fRegular = false;
    qint64 fStart = 0;
    qint64 fSize = 0;
    qint64 fRead = 0;
};

// What a stream is read as, known before its first block is worked on.
struct TStreamFormat {
    TFileEncoding encoding = TFileEncoding::Utf8NoBom;
    bool hasMark = false;
    TLineEnd lineEnd = TLineEnd::Lf;
};

// The work a stream does: each block's lines made into the bytes to write, and those written.
class TStreamWork
{
public:
    virtual ~TStreamWork() = default;
    // Called before the first block; again, with another format, when the stream starts over
    // before anything was written, which forgets the blocks made so far.
    virtual void Start(const TStreamFormat &aFormat) = 0;
    // The bytes the lines of one block give, aLineBase lines of the text coming before them;
    // aFirst for the first block, which a byte-order mark goes in front of. Runs on the
    // calling thread, one block after the other.
    virtual QByteArray Process(TStringList &aLines, qint64 aLineBase, bool aFirst) = 0;
    // Writes one block's bytes, in order, on a thread of its own; aRead are the bytes the block
    // was read from (its byte-order mark included).
    virtual void Write(QByteArrayView aRead, const QByteArray &aBytes) = 0;
    // Whether Write wants the bytes read; without them, a block's text may be changed where it
    // was read.
    virtual bool ComparesRead() const { return false; }
    // For a text read as aFormat, the rule that makes a block's bytes without Process, which
    // then need not cut it into lines (see TBlockRule); none where there is none. Asked once,
    // before Start.
    virtual TBlockRule BlockRule(const TStreamFormat &) const { return {}; }
    // Whether blocks may be worked on only by BlockRule: without one, the text is read whole.
    virtual bool OnlyByRule() const { return false; }
    // Whether BlockRule takes the blocks from the text's end to its start (see
    // TOperation::ruleFromTheEnd): only a regular file is read so, from its end; any other
    // input is read whole.
    virtual bool RuleFromTheEnd() const { return false; }
    // Whether BlockRule gives the same bytes on a text that is read as Windows-1252 (see
    // TOperation::ruleSeesBytes): a pipe need not be known to be UTF-8 throughout to go
    // through it.
    virtual bool RuleSeesBytes() const { return false; }
};

// How a rule of TStepsStream::setBlockRule takes the blocks of a text (see TOperation).
struct TRuleWay {
    bool fromTheEnd = false; // TOperation::ruleFromTheEnd
    bool seesBytes = false;  // TOperation::ruleSeesBytes
};

// The work of a job's steps: each block run through them, checked and encoded as the output
// of the whole document would be (its encoding and byte-order mark chosen from the input's,
// see BatchOutputEncoding). What is made goes to the output Open makes.
class TStepsStream : public TStreamWork
{
public:
    // The steps, on a block's lines, with a context whose lineBase says where the block starts.
    using TSteps = std::function<void(TStringList &, TOperationContext &)>;
    TStepsStream(TSteps aSteps, const TOperationContext &aContext,
                 std::optional<TFileEncoding> aOutEncoding, std::optional<TLineEnd> aLineEnd);

    void Start(const TStreamFormat &aFormat) override;
    QByteArray Process(TStringList &aLines, qint64 aLineBase, bool aFirst) override;
    // The rule of the steps for a text of a line end (see TOperation::blockRule): blocks of
    // UTF-8 written back in the encoding, byte-order mark and line ends they came in go through
    // the rule uncut. aOnlyByRule: for steps that are not line-local, which go through the rule
    // or not at all; aWay: how the rule takes the blocks.
    using TMakeBlockRule = std::function<TBlockRule(TLineEnd)>;
    void setBlockRule(TMakeBlockRule aMake, bool aOnlyByRule, TRuleWay aWay = {})
    {
        fMakeBlockRule = std::move(aMake);
        fOnlyByRule = aOnlyByRule;
        fWay = aWay;
    }
    TBlockRule BlockRule(const TStreamFormat &aFormat) const override;
    bool OnlyByRule() const override { return fOnlyByRule; }
    bool RuleFromTheEnd() const override { return fWay.fromTheEnd; }
    bool RuleSeesBytes() const override;

protected:
    // Makes the output, once the encoding is known and before anything is written.
    virtual void Open() = 0;

private:
    // The encoding the output of a text read as aFormat is written in, and whether with a mark.
    TFileEncoding outputEncoding(const TStreamFormat &aFormat, bool &aWithMark) const;

    TSteps fSteps;
    const TOperationContext &fContext;
    std::optional<TFileEncoding> fOutEncoding;
    std::optional<TLineEnd> fLineEnd;
    TFileEncoding fEncoding = TFileEncoding::Utf8NoBom;
    bool fWithMark = false;
    TMakeBlockRule fMakeBlockRule;
    bool fOnlyByRule = false;
    TRuleWay fWay;
    bool fOpened = false;
    qint64 fLinesOut = 0;
    std::vector<qint64> fStepLineBases; // for a recipe's steps
};

// How the stream went, for --times.
struct TStreamTimes {
    qint64 readMs = 0;
    qint64 workMs = 0;
    qint64 writeMs = 0;
};

// The bytes a block holds at least (a longer line makes it longer): STRANDLOOM_BLOCK_BYTES in
// the environment when set (tests use small blocks), else 2 MB.
qsizetype StreamBlockBytes();

// Streams aInput through aWork when it can: its encoding (aForced, or found as
// DecodeBatchDocument finds it) is UTF-8 or Windows-1252, and it holds more than one block.
// Returns false otherwise, with aWhole holding all of the input's bytes, to be read whole. The
// blocks are read, worked on and written at once on three threads. Whatever fails stops all
// three and is thrown here; what was written by then stays written. Input from a pipe that
// turns out not to be UTF-8 after its first block, which read whole would have been read as
// Windows-1252, fails saying so: its start was already worked on as UTF-8; unless a rule that
// sees only bytes (RuleSeesBytes) takes it, which gives the same either way. Any other work
// that goes only by its rule (OnlyByRule) reads such input whole first and takes its blocks
// from memory; a rule from the end (RuleFromTheEnd) reads a file backwards.
bool StreamLines(TBatchInput &aInput, std::optional<TFileEncoding> aForced, TStreamWork &aWork,
                 QByteArray &aWhole, TStreamTimes &aTimes);
