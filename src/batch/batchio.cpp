// Reading and writing the batch runner's documents.
#include "batch/batchio.h"

#include "support/error.h"
#include "support/parallel.h"
#include "support/progress.h"

#include <QFileDevice>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

QStringView LineBreakText(TBatchLineEnd aLineEnd)
{
    switch (aLineEnd) {
    case TBatchLineEnd::CrLf:
        return u"\r\n";
    case TBatchLineEnd::Cr:
        return u"\r";
    case TBatchLineEnd::Lf:
        break;
    }
    return u"\n";
}

namespace {

struct NamedEncoding {
    const char *name;
    TFileEncoding encoding;
};
constexpr NamedEncoding kEncodings[] = {{"utf-8", TFileEncoding::Utf8NoBom},
                                        {"windows-1252", TFileEncoding::Ansi},
                                        {"utf-16le", TFileEncoding::Utf16LE},
                                        {"utf-16be", TFileEncoding::Utf16BE}};

QString fileError(const QString &aWhat, const QString &aFileName, const QString &aReason)
{
    return QStringLiteral("%1 \"%2\". %3").arg(aWhat, aFileName, aReason);
}

} // namespace

bool ParseBatchEncoding(const QString &aName, TFileEncoding &aEncoding)
{
    for (const NamedEncoding &named : kEncodings) {
        if (aName.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) {
            aEncoding = named.encoding;
            return true;
        }
    }
    return false;
}

QString BatchEncodingNames()
{
    QStringList names;
    for (const NamedEncoding &named : kEncodings)
        names << QLatin1String(named.name);
    return names.join(QLatin1String(", "));
}

namespace {

// How long a wait for input, or for room in a pipe, lasts before it asks again whether to stop.
constexpr int kWaitSliceMs = 200;

QString systemError(int aError)
{
    return QString::fromLocal8Bit(std::strerror(aError));
}

// Waits until aFd is ready for aEvents, asking CheckProgress between slices of the wait
// whether to go on (it throws when not). False on a failure, with errno set. The runner never
// sits in a read or write that might wait for ever: a signal that came just before such a
// call, or that went to another thread, could not end it.
bool waitUntilReady(int aFd, short aEvents, qint64 aDone, qint64 aTotal)
{
    for (;;) {
        pollfd wanted{aFd, aEvents, 0};
        const int ready = ::poll(&wanted, 1, kWaitSliceMs);
        if (ready > 0)
            return true; // an error or hang-up too: the read or write then tells
        if (ready < 0 && errno != EINTR)
            return false;
        CheckProgress(aDone, aTotal);
    }
}

} // namespace

QByteArray ReadBatchInput(const QString &aFileName)
{
    if (!aFileName.isEmpty())
        return ReadFileBytes(aFileName);
    constexpr qsizetype kChunk = 1 << 20;
    QByteArray bytes;
    for (;;) {
        if (!waitUntilReady(STDIN_FILENO, POLLIN, bytes.size(), 0))
            throw StrandloomError(QStringLiteral("Cannot read standard input. ") +
                                  systemError(errno));
        const qsizetype had = bytes.size();
        bytes.resize(had + kChunk);
        const ssize_t got = ::read(STDIN_FILENO, bytes.data() + had, size_t(kChunk));
        const int error = errno;
        bytes.resize(had + std::max<qsizetype>(got, 0));
        if (got == 0)
            break;
        if (got < 0 && error != EINTR)
            throw StrandloomError(QStringLiteral("Cannot read standard input. ") +
                                  systemError(error));
        CheckProgress(bytes.size(), 0);
    }
    bytes.squeeze();
    return bytes;
}

namespace {

// Lines decoded between two progress reports.
constexpr qsizetype kProgressLines = 1 << 16;

char16_t unitCode(char aUnit)
{
    return uchar(aUnit);
}
char16_t unitCode(QChar aUnit)
{
    return aUnit.unicode();
}

const char *findUnit(const char *aFrom, const char *aTo, char aUnit)
{
    if (aFrom == aTo) // the data of empty input may be null, which memchr must not see
        return nullptr;
    return static_cast<const char *>(std::memchr(aFrom, aUnit, size_t(aTo - aFrom)));
}
const QChar *findUnit(const QChar *aFrom, const QChar *aTo, char aUnit)
{
    const qsizetype at = QStringView(aFrom, aTo - aFrom).indexOf(QLatin1Char(aUnit));
    return at < 0 ? nullptr : aFrom + at;
}

template <typename Unit> TBatchLineEnd findLineEnd(const Unit *aData, qsizetype aSize)
{
    const Unit *lf = findUnit(aData, aData + aSize, '\n');
    if (lf)
        return lf > aData && unitCode(lf[-1]) == u'\r' ? TBatchLineEnd::CrLf : TBatchLineEnd::Lf;
    return findUnit(aData, aData + aSize, '\r') ? TBatchLineEnd::Cr : TBatchLineEnd::Lf;
}

// Cuts the units into lines at aLineEnd and decodes each line on its own, straight from the
// input, without first decoding the whole text and then copying every line out of it. The
// input is cut into slices just after a line end, one per core, each decoded into a list of
// its own; the lists are joined in order. Neither LF nor CR occurs inside a UTF-8 or
// Windows-1252 sequence, so this equals decoding the whole text first.
template <typename Unit, typename Decode>
QStringList splitLines(const Unit *aData, qsizetype aSize, TBatchLineEnd aLineEnd, Decode aDecode)
{
    const char lineEnd = aLineEnd == TBatchLineEnd::Cr ? '\r' : '\n';
    auto lineStart = [&](qsizetype aPos) -> qsizetype {
        if (aPos <= 0 || aPos >= aSize)
            return std::clamp<qsizetype>(aPos, 0, aSize);
        const Unit *end = findUnit(aData + aPos - 1, aData + aSize, lineEnd);
        return end ? end - aData + 1 : aSize;
    };
    std::vector<QStringList> parts(static_cast<size_t>(ParallelSlices(aSize, kParallelUnits)));
    ParallelFor(aSize, kParallelUnits, [&](qsizetype s, qsizetype begin, qsizetype end) {
        QStringList &lines = parts[size_t(s)];
        const Unit *first = aData + lineStart(begin);
        const Unit *stopAt = aData + lineStart(end);
        qsizetype count = 0;
        for (const Unit *start = first; start < stopAt;) {
            const Unit *found = findUnit(start, stopAt, lineEnd);
            const Unit *stop = found ? found : stopAt;
            // Only a CR right before an LF is part of a CR LF line end; any other CR is text.
            const Unit *textEnd = stop;
            if (found && aLineEnd == TBatchLineEnd::CrLf && textEnd > start &&
                unitCode(textEnd[-1]) == u'\r')
                --textEnd;
            lines.append(aDecode(start, textEnd - start));
            start = stop + 1;
            if (++count % kProgressLines == 0)
                CheckProgress(start - first, stopAt - first);
        }
    });
    return JoinParts(parts);
}

QString decodeUtf8(const char *aData, qsizetype aSize)
{
    // QString::fromUtf8 drops a byte-order mark at the start, which is a character here.
    if (aSize >= 3 && std::memcmp(aData, "\xEF\xBB\xBF", 3) == 0) {
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless |
                                   QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(QByteArrayView(aData, aSize));
    }
    return QString::fromUtf8(aData, aSize);
}

QString decodeAnsi(const char *aData, qsizetype aSize)
{
    return DecodeAnsi(QByteArrayView(aData, aSize));
}

bool isUtf16(TFileEncoding aEncoding)
{
    return aEncoding == TFileEncoding::Utf16LE || aEncoding == TFileEncoding::Utf16BE;
}

template <typename Unit, typename Decode>
void splitDocument(TBatchDocument &aDocument, const Unit *aData, qsizetype aSize, Decode aDecode)
{
    aDocument.lineEnd = findLineEnd(aData, aSize);
    aDocument.lines = splitLines(aData, aSize, aDocument.lineEnd, aDecode);
}

} // namespace

TBatchDocument DecodeBatchDocument(const QByteArray &aBytes, std::optional<TFileEncoding> aForced,
                                   bool aKeepText)
{
    const QByteArrayView bytes(aBytes);
    TFileEncoding encoding;
    qsizetype markLength = 0;
    if (aForced) {
        encoding = *aForced;
        const QByteArray mark =
            ByteOrderMark(encoding == TFileEncoding::Utf8NoBom ? TFileEncoding::Utf8 : encoding);
        if (!mark.isEmpty() && bytes.startsWith(mark))
            markLength = mark.size();
    } else {
        encoding = DetectFileEncoding(bytes, &markLength);
    }
    if (encoding == TFileEncoding::Utf8 || encoding == TFileEncoding::Utf8NoBom)
        encoding = markLength > 0 ? TFileEncoding::Utf8 : TFileEncoding::Utf8NoBom;

    TBatchDocument document;
    document.encoding = encoding;
    document.hasMark = markLength > 0;
    const QByteArrayView body = bytes.sliced(markLength);
    if (isUtf16(encoding)) {
        QStringDecoder decoder(encoding == TFileEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                                  : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless |
                                   QStringConverter::Flag::ConvertInitialBom);
        QString text = decoder.decode(body);
        splitDocument(document, text.constData(), text.size(),
                      [](const QChar *aData, qsizetype aSize) { return QString(aData, aSize); });
        if (aKeepText)
            document.text = std::move(text);
    } else {
        const auto decode = encoding == TFileEncoding::Ansi ? decodeAnsi : decodeUtf8;
        splitDocument(document, body.data(), body.size(), decode);
        if (aKeepText)
            document.text = decode(body.data(), body.size());
    }
    document.lines.setEncoding(encoding);
    return document;
}

QString EscapeControls(QStringView aText)
{
    QString escaped;
    escaped.reserve(aText.size());
    for (const QChar c : aText) {
        const char16_t code = c.unicode();
        if (code >= 0x20 && code != 0x7F && (code < 0x80 || code > 0x9F)) {
            escaped += c;
            continue;
        }
        switch (code) {
        case u'\t':
            escaped += QLatin1String("\\t");
            break;
        case u'\n':
            escaped += QLatin1String("\\n");
            break;
        case u'\r':
            escaped += QLatin1String("\\r");
            break;
        case 0x1B:
            escaped += QLatin1String("\\e");
            break;
        default:
            escaped += QLatin1String("\\x") +
                       QString::number(uint(code), 16).rightJustified(2, u'0').toUpper();
        }
    }
    return escaped;
}

namespace {

// Passes writes on to a device, or to standard output, a slice at a time; before each slice it
// asks CheckProgress whether to go on, and a cancel makes the write fail.
class CheckedSink : public QIODevice
{
public:
    CheckedSink(QIODevice *aTarget, qint64 aTotal) : fTarget(aTarget), fTotal(aTotal)
    {
        struct stat status;
        fPaced = !aTarget && !(fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode));
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool Cancelled() const { return fCancelled; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *aData, qint64 aSize) override
    {
        try {
            for (qint64 done = 0; done < aSize;) {
                CheckProgress(fWritten, fTotal);
                const qint64 written = writeSlice(aData + done, aSize - done);
                if (written < 0)
                    return -1;
                done += written;
                fWritten += written;
            }
        } catch (const TCancelledError &e) {
            fCancelled = true;
            setErrorString(e.message());
            return -1;
        }
        return aSize;
    }

private:
    qint64 writeSlice(const char *aData, qint64 aSize)
    {
        constexpr qint64 kSlice = 1 << 20;
        if (fTarget) {
            const qint64 written = fTarget->write(aData, std::min(kSlice, aSize));
            if (written < 0)
                setErrorString(fTarget->errorString());
            return written;
        }
        // A pipe or terminal may have no room for long: wait for room, then write no more
        // than it surely takes at once.
        if (fPaced && !waitUntilReady(STDOUT_FILENO, POLLOUT, fWritten, fTotal)) {
            setErrorString(systemError(errno));
            return -1;
        }
        const ssize_t written = ::write(
            STDOUT_FILENO, aData, size_t(std::min<qint64>(fPaced ? PIPE_BUF : kSlice, aSize)));
        if (written < 0 && errno == EINTR)
            return 0;
        if (written < 0)
            setErrorString(systemError(errno));
        return written;
    }

private:
    QIODevice *fTarget;
    qint64 fTotal;
    qint64 fWritten = 0;
    bool fPaced = false;
    bool fCancelled = false;
};

} // namespace

TBatchOutput::TBatchOutput(const QString &aFileName) : fName(aFileName)
{
    if (!aFileName.isEmpty())
        fWriter = std::make_unique<TFileWriter>(aFileName);
}

TBatchOutput::~TBatchOutput() = default;

void TBatchOutput::write(qint64 aTotalBytes, const std::function<void(QIODevice &)> &aWrite)
{
    CheckedSink sink(fWriter ? &fWriter->Device() : nullptr, aTotalBytes);
    try {
        aWrite(sink);
    } catch (const StrandloomError &e) {
        if (sink.Cancelled())
            throw TCancelledError();
        if (!fWriter)
            throw StrandloomError(QStringLiteral("Cannot write standard output. ") + e.message());
        throw StrandloomError(fileError(QStringLiteral("Cannot write file"), fName, e.message()));
    }
}

void TBatchOutput::WriteLines(const QStringList &aLines, TFileEncoding aEncoding, bool aWithMark,
                              QStringView aLineBreak)
{
    qint64 units = 0;
    for (const QString &line : aLines)
        units += line.size() + aLineBreak.size();
    write(isUtf16(aEncoding) ? 2 * units : units, [&](QIODevice &device) {
        ::WriteLines(device, aLines, aEncoding, aWithMark, aLineBreak);
    });
}

void TBatchOutput::WriteText(const QString &aText, TFileEncoding aEncoding, bool aWithMark)
{
    const QByteArray bytes =
        (aWithMark ? ByteOrderMark(aEncoding) : QByteArray()) + EncodeText(aText, aEncoding);
    write(bytes.size(), [&](QIODevice &device) { WriteAll(device, bytes); });
}

void TBatchOutput::Flush()
{
    if (fWriter)
        fWriter->Flush();
}

bool TBatchOutput::CommitsByRename() const
{
    return !fWriter || fWriter->CommitsByRename();
}

void TBatchOutput::Commit()
{
    if (fWriter)
        fWriter->Commit();
}

namespace {

// The position of a surrogate without its partner (UTF-16 input may hold one; no other
// encoding can), or -1.
qsizetype loneSurrogate(const QString &aLine)
{
    for (qsizetype at = 0; at < aLine.size(); ++at) {
        const QChar c = aLine.at(at);
        if (c.isHighSurrogate() && at + 1 < aLine.size() && aLine.at(at + 1).isLowSurrogate())
            ++at;
        else if (c.isSurrogate())
            return at;
    }
    return -1;
}

} // namespace

bool CheckEncodable(const QStringList &aLines, TFileEncoding aEncoding, QString &aMessage)
{
    for (qsizetype i = 0; i < aLines.size(); ++i) {
        const QString &line = aLines.at(i);
        if (aEncoding == TFileEncoding::Utf8 || aEncoding == TFileEncoding::Utf8NoBom) {
            const qsizetype at = loneSurrogate(line);
            if (at >= 0) {
                aMessage = QStringLiteral("utf-8 cannot hold the lone surrogate U+%1 in line %2; "
                                          "choose another --out-encoding")
                               .arg(QString::number(line.at(at).unicode(), 16).toUpper())
                               .arg(i + 1);
                return false;
            }
            continue;
        }
        if (CanEncode(line, aEncoding))
            continue;
        for (qsizetype at = 0; at < line.size(); ++at) {
            if (CanEncode(QStringView(line).sliced(at, 1), aEncoding))
                continue;
            char32_t code = line.at(at).unicode();
            if (line.at(at).isHighSurrogate() && at + 1 < line.size() &&
                line.at(at + 1).isLowSurrogate())
                code = QChar::surrogateToUcs4(line.at(at), line.at(at + 1));
            const QString hex = QString::number(uint(code), 16).rightJustified(4, u'0').toUpper();
            aMessage = QStringLiteral("windows-1252 cannot hold the character U+%1 in line %2; "
                                      "choose another --out-encoding")
                           .arg(hex)
                           .arg(i + 1);
            return false;
        }
    }
    return true;
}

TFileEncoding BatchOutputEncoding(std::optional<TFileEncoding> aChosen,
                                  const TBatchDocument &aInput, bool &aMark)
{
    const TFileEncoding chosen = aChosen.value_or(aInput.encoding);
    if (chosen == TFileEncoding::Ansi) {
        aMark = false;
        return chosen;
    }
    if (chosen == TFileEncoding::Utf8 || chosen == TFileEncoding::Utf8NoBom) {
        aMark = aInput.hasMark;
        return aMark ? TFileEncoding::Utf8 : TFileEncoding::Utf8NoBom;
    }
    aMark = chosen != aInput.encoding || aInput.hasMark;
    return chosen;
}
