// TStringList: the list of lines that holds the document, every snapshot and the runner's
// documents. Its lines are kept close to a file's bytes: each is a view of UTF-8 text in a
// block that lists share, with the line break that followed it in its file. A list remembers
// the encoding and the line end of the file it was read from, and has a text form: every line
// followed by LF.
#pragma once

#include "support/textencoding.h"

#include <QByteArrayView>
#include <QStringList>

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

class QStringDecoder;

// Splits a text into lines at CR LF, at a lone LF and at a lone CR; a break at the very end
// adds no empty line, and a NUL character ends the text.
QStringList SplitLines(QStringView aText);

// SplitLines for the text of a file: a NUL is a character like any other.
QStringList SplitFileLines(QStringView aText);

// The lines of the text source, as every operation that reads it takes them (as lines or as
// one text) and as the batch runner reads a document: every LF ends a line, and so does its CR
// when the first LF of the text follows a CR (CR LF text; any other CR is then a character);
// a CR alone ends a line only in a text without any LF. A NUL is a character like any other,
// and a break at the very end adds no empty line.
QStringList SplitSourceLines(QStringView aText);

// Replaces every line break (CR LF, LF CR, lone CR, lone LF) with aLineBreak; nothing else
// changes, a break at the end included.
QString ConvertLineBreaks(QStringView aText, QStringView aLineBreak);

// The break a stored line is written with: the list's line end (every line the program made
// itself), or the break the line had in its file where that differs.
enum class TLineBreak : quint8 { List, Lf, CrLf, Cr };

// How a stored line's bytes decode: ASCII, UTF-8, or UTF-8 that also holds lone surrogates
// (each as the three bytes UTF-8 would give its code), which a UTF-16 text may have and which
// must come back as they were.
enum class TTextKind : quint8 { Ascii, Utf8, Surrogates };

// One line of a list: its text in a block the list holds, and how it ends.
struct TStoredLine {
    const char *Text = nullptr;
    quint32 Size = 0; // bytes
    TLineBreak Break = TLineBreak::List;
    TTextKind Kind = TTextKind::Ascii;

    QByteArrayView Bytes() const { return QByteArrayView(Text, Size); }
};

// Memory that stored lines point into. Written once (by the list or reader that made it) and
// then only read, except that a list holding a block alone may rewrite a line in place.
class TTextBlock
{
public:
    explicit TTextBlock(qsizetype aCapacity);
    // A block that takes over aBytes (a file read whole), without copying them.
    explicit TTextBlock(QByteArray aBytes);
    TTextBlock(const TTextBlock &) = delete;
    TTextBlock &operator=(const TTextBlock &) = delete;

    char *Data() { return fData; }
    const char *Data() const { return fData; }
    qsizetype Capacity() const { return fCapacity; }
    qsizetype Used() const { return fUsed; }
    void setUsed(qsizetype aUsed) { fUsed = aUsed; }
    bool Holds(const char *aText) const { return aText >= fData && aText < fData + fCapacity; }
    // Whether nothing but this block holds its bytes (no array they were taken from shares them).
    bool OwnsItsBytes() const { return fAllocated || fOwned.isDetached(); }

private:
    QByteArray fOwned;
    std::unique_ptr<char[]> fAllocated;
    char *fData = nullptr;
    qsizetype fCapacity = 0;
    qsizetype fUsed = 0;
};

using TTextBlockPtr = std::shared_ptr<TTextBlock>;

// UTF-8 of aText (lone surrogates included) appended to aOut; returns the kind of text.
TTextKind EncodeLineText(QStringView aText, QByteArray &aOut);
// The bytes EncodeLineText gives for aText.
qsizetype EncodedLineSize(QStringView aText);
// Writes EncodeLineText's bytes at aOut (EncodedLineSize of room); returns the kind.
TTextKind EncodeLineTextTo(QStringView aText, char *aOut);
// The text of stored bytes of aKind.
QString DecodeLineText(QByteArrayView aBytes, TTextKind aKind);
// The text of a stored line, into aOut (whose room is used again).
void DecodeLineInto(const TStoredLine &aLine, QString &aOut);
// The text of a stored line, at aOut (LineTextLength units of room); aUtf8 is a stateless
// UTF-8 decoder that keeps an initial U+FEFF.
void DecodeLineTo(const TStoredLine &aLine, char16_t *aOut, QStringDecoder &aUtf8);
// The number of UTF-16 units the text of stored bytes has.
qsizetype LineTextLength(QByteArrayView aBytes, TTextKind aKind);
// The UTF-16 units that UTF-8 bytes (lone surrogates in them as EncodeLineText writes them)
// decode to; with aLineFeeds, also how many LF bytes they hold.
qint64 Utf16Units(QByteArrayView aBytes, qint64 *aLineFeeds = nullptr);
// The code unit at aIndex of a text held as UTF-16, or as bytes (where an ASCII byte is the
// character's unit and no byte of another character is ASCII).
inline char16_t UnitAt(QStringView aText, qsizetype aIndex)
{
    return aText.utf16()[aIndex];
}
inline char16_t UnitAt(QByteArrayView aText, qsizetype aIndex)
{
    return char16_t(uchar(aText.data()[aIndex]));
}
// The number of leading ASCII bytes of aText.
qsizetype AsciiBytes(const char *aText, qsizetype aSize);
// aSize bytes of aLine from aFrom (not cutting a character) as a line of their own: ASCII
// where they are, else of aLine's kind; its break is the list's.
TStoredLine StoredPiece(const TStoredLine &aLine, quint32 aFrom, quint32 aSize);

class TStringList;

// Lines of a list decoded into one shared text: each decoded line is a view of it, so that
// after an operation has moved, copied or dropped them, a line that still is such a view is
// known to be the stored line it came from, unchanged.
class TDecodedRange
{
public:
    TDecodedRange() = default;
    // The stored line (index into the range) aLine is an unchanged view of, or -1.
    qsizetype OriginOf(const QString &aLine) const;

private:
    friend class TStringList;
    static constexpr qsizetype kIndexUnits = 2; // before each line: its index in the range
    QString fText;                  // all the lines' text, held while the range is worked on
    std::vector<qsizetype> fStarts; // where each line starts in it, and the end
};

class TStringList
{
public:
    TStringList() = default;
    explicit TStringList(const QStringList &aLines);
    TStringList(std::initializer_list<QString> aLines);
    template <typename Iterator> TStringList(Iterator aBegin, Iterator aEnd)
    {
        for (; aBegin != aEnd; ++aBegin)
            append(*aBegin);
    }

    qsizetype size() const { return fData ? qsizetype(fData->table->size()) : 0; }
    qsizetype count() const { return size(); }
    qsizetype length() const { return size(); }
    qint32 Count() const { return qint32(size()); }
    bool isEmpty() const { return size() == 0; }
    bool empty() const { return isEmpty(); }

    // The text of a line, decoded.
    QString at(qsizetype aIndex) const
    {
        return DecodeLineText(Line(aIndex).Bytes(), Line(aIndex).Kind);
    }
    QString operator[](qsizetype aIndex) const { return at(aIndex); }
    QString value(qsizetype aIndex) const;
    QString first() const { return at(0); }
    QString last() const { return at(size() - 1); }
    QString front() const { return first(); }
    QString back() const { return last(); }
    // The line at aIndex; a bad index throws "List index out of bounds (N)".
    QString Get(qint32 aIndex) const;
    // How a line is stored.
    TStoredLine Line(qsizetype aIndex) const { return fData->at(size_t(aIndex)); }
    // The UTF-16 length of the longest line, without decoding any.
    qsizetype LongestLine() const;
    // The UTF-16 length of a line's text, without decoding it.
    qsizetype LineLength(qsizetype aIndex) const
    {
        return LineTextLength(Line(aIndex).Bytes(), Line(aIndex).Kind);
    }

    void append(QStringView aLine);
    void append(const QString &aLine) { append(QStringView(aLine)); }
    void append(const char16_t *aLine) { append(QStringView(aLine)); }
    void append(const char *aLine) { append(QString::fromUtf8(aLine)); }
    void append(const QStringList &aLines);
    void append(const TStringList &aLines);
    void push_back(const QString &aLine) { append(aLine); }
    void prepend(const QString &aLine) { insert(0, aLine); }
    TStringList &operator<<(const QString &aLine)
    {
        append(aLine);
        return *this;
    }
    TStringList &operator<<(const QStringList &aLines)
    {
        append(aLines);
        return *this;
    }
    TStringList &operator+=(const QString &aLine) { return *this << aLine; }
    void insert(qsizetype aIndex, const QString &aLine);
    void replace(qsizetype aIndex, const QString &aLine);
    void removeAt(qsizetype aIndex) { remove(aIndex, 1); }
    void remove(qsizetype aIndex, qsizetype aCount = 1);
    void removeFirst() { removeAt(0); }
    void removeLast() { removeAt(size() - 1); }
    QString takeAt(qsizetype aIndex);
    QString takeFirst() { return takeAt(0); }
    QString takeLast() { return takeAt(size() - 1); }
    void move(qsizetype aFrom, qsizetype aTo);
    void swapItemsAt(qsizetype aFirst, qsizetype aSecond);
    void clear();
    void reserve(qsizetype aLines);
    void resize(qsizetype aLines);

    // Lines aPosition.. (aCount of them, or all to the end for -1), sharing their text.
    TStringList mid(qsizetype aPosition, qsizetype aCount = -1) const;
    TStringList sliced(qsizetype aPosition, qsizetype aCount) const
    {
        return mid(aPosition, aCount);
    }
    TStringList first(qsizetype aCount) const { return mid(0, aCount); }
    qsizetype indexOf(QStringView aLine, qsizetype aFrom = 0) const;
    bool contains(QStringView aLine) const { return indexOf(aLine) >= 0; }
    QString join(QStringView aSeparator) const;
    // Lines aFirst.. (aCount) joined by aSeparator into the one line of a new list, made from
    // their stored bytes without decoding them.
    TStringList Joined(qsizetype aFirst, qsizetype aCount, QStringView aSeparator) const;
    QString join(QChar aSeparator) const { return join(QStringView(&aSeparator, 1)); }

    // Every line decoded, as Qt's list.
    QStringList Strings() const;
    operator QStringList() const { return Strings(); }
    QStringList toList() const { return Strings(); }

    // Lines First.. (aCount) decoded into aOut, on all cores for many lines.
    void Decode(qsizetype aFirst, qsizetype aCount, QStringList &aOut) const;
    // The same, as views of one text that aRange holds, which can then tell where a line of
    // the result came from.
    void Decode(qsizetype aFirst, qsizetype aCount, QStringList &aOut, TDecodedRange &aRange) const;
    // Replaces aRemoved lines from aFirst by aLines. A line of aLines equal to the old line at
    // the same place keeps that line's stored text and break.
    void Splice(qsizetype aFirst, qsizetype aRemoved, const QStringList &aLines);
    // The same for lines made from aRange, the decoded lines aFirst.. of this list: a line
    // that is one of them unchanged keeps its stored text and break, wherever it went.
    void Splice(qsizetype aFirst, qsizetype aRemoved, const QStringList &aLines,
                const TDecodedRange &aRange);
    // Replaces aRemoved lines from aFirst by the lines of aLines, whose text was made for them
    // (this list then holds its blocks too). Each line that takes the place of an old one
    // keeps that line's break, as Splice gives a changed line.
    void SpliceLines(qsizetype aFirst, qsizetype aRemoved, const TStringList &aLines);
    // A piece of a stored line: aSize bytes from aFrom.
    struct TPiece {
        quint32 From;
        quint32 Size;
    };
    // Replaces lines aFirst.. (aCount) by pieces of their own bytes: aPiecesOf(index, pieces)
    // appends the pieces of line aFirst + index, none of them cutting a character. A piece
    // that is its whole line is that line; the others are views of its bytes, and the k-th line
    // of the result, for k below aCount, takes the break of the k-th line replaced, as Splice
    // gives a changed line.
    void CutLines(qsizetype aFirst, qsizetype aCount,
                  const std::function<void(qsizetype, std::vector<TPiece> &)> &aPiecesOf);
    // Reorders lines First..First+size-1 of the range so that the i-th becomes the old
    // (First + aOrder[i])-th; texts and breaks go with their lines.
    void Permute(qsizetype aFirst, const std::vector<qsizetype> &aOrder);
    // Keeps the lines for which aKeep(index) holds.
    void KeepLines(qsizetype aFirst, qsizetype aCount, const std::vector<char> &aKeep);
    // Replaces every line of First..First+aCount-1 by aRule(its text) on all cores (one after
    // the other with aInOrder); a rule's result equal to the line keeps the line. With
    // aInPlace a new text that fits goes over the old one where this list alone holds it, and
    // a failure part way then leaves the list partly changed.
    void RewriteLines(qsizetype aFirst, qsizetype aCount,
                      const std::function<QString(const QString &)> &aRule, bool aInOrder,
                      bool aInPlace = false);
    // The same with aRule(index from aFirst, text).
    void RewriteLines(qsizetype aFirst, qsizetype aCount,
                      const std::function<QString(qsizetype, const QString &)> &aRule,
                      bool aInOrder, bool aInPlace = false);

    // A rule for MapLineBytes: writes at aOut (which may be aIn) the aSize bytes that the aSize
    // bytes of a line's text at aIn become, and says whether any changed. It may turn ASCII
    // bytes into ASCII bytes only, so that a line keeps its size, its kind and every
    // character that is not ASCII.
    using TByteRule = bool (*)(const char *aIn, char *aOut, qsizetype aSize);
    // Replaces the text of lines aFirst.. (aCount) by what aRule makes of its bytes. With
    // aInPlace, where this list alone holds all its text, the text is changed where it lies. A
    // whole list whose lines lie in one block gets a copy of that block, rewritten, and shares
    // its line table with the list it came from; otherwise the lines that change get new text.
    void MapLineBytes(qsizetype aFirst, qsizetype aCount, TByteRule aRule, bool aInPlace = false);

    // Replaces lines aFirst.. (aCount) by lines made as stored text: aMake(index, line, out)
    // appends to out the UTF-8 of the new text of line aFirst + index (lone surrogates as
    // EncodeLineText writes them) and returns its kind. Each line keeps its break.
    void ComposeLines(
        qsizetype aFirst, qsizetype aCount,
        const std::function<TTextKind(qsizetype, const TStoredLine &, QByteArray &)> &aMake);

    // Appends a line whose text is stored already, in a block this list will hold.
    void AppendStored(const TStoredLine &aLine);
    // Appends such lines all at once, taking over the table when the list is empty.
    void AdoptLines(std::vector<TStoredLine> aLines);
    // Holds aBlock for lines appended with AppendStored.
    void HoldBlock(TTextBlockPtr aBlock);
    // Holds every block of aOther, for lines of it appended with AppendStored.
    void HoldBlocksOf(const TStringList &aOther);
    // Lets go of blocks no line points into, when they hold much more than the lines.
    void Settle() { SettleBlocks(); }
    // The memory the list holds: its line table and the blocks its lines point into.
    qint64 HeldBytes() const;
    // The bytes of all the lines' texts.
    qint64 TextBytes() const { return fData ? fData->textBytes : 0; }
    // Lets go of blocks no line points into any more.
    void DropDeadBlocks();
    // Whether the list shares nothing with another list: it may change its text in place.
    bool OwnsItsText() const;

    // Every line followed by LF; the empty text for no lines.
    QString Text() const;
    // Replaces the lines by those of aText (see SplitLines); the encoding stays.
    void setText(QStringView aText);

    TFileEncoding Encoding() const { return fEncoding; }
    void setEncoding(TFileEncoding aEncoding) { fEncoding = aEncoding; }
    // The line break its file is written with.
    TLineEnd LineEnd() const { return fLineEnd; }
    void setLineEnd(TLineEnd aLineEnd) { fLineEnd = aLineEnd; }
    // Whether the last line is followed by a break when written. A file read without a final
    // break keeps its lack of one whatever line ends up last, unless an operation only drops
    // lines and drops the last one: the line then last keeps its own break.
    bool FinalBreak() const { return fFinalBreak; }
    void setFinalBreak(bool aFinalBreak) { fFinalBreak = aFinalBreak; }

    // Replaces the lines, the encoding and the line end, as an assignment from another list does.
    void Assign(const TStringList &aSource) { *this = aSource; }

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = QString;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QString;
        const_iterator() = default;
        const_iterator(const TStringList *aList, qsizetype aIndex) : fList(aList), fIndex(aIndex) {}
        QString operator*() const { return fList->at(fIndex); }
        const_iterator &operator++()
        {
            ++fIndex;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++fIndex;
            return old;
        }
        const_iterator &operator--()
        {
            --fIndex;
            return *this;
        }
        const_iterator &operator+=(qsizetype n)
        {
            fIndex += n;
            return *this;
        }
        const_iterator operator+(qsizetype n) const { return {fList, fIndex + n}; }
        const_iterator operator-(qsizetype n) const { return {fList, fIndex - n}; }
        qsizetype operator-(const_iterator o) const { return fIndex - o.fIndex; }
        QString operator[](qsizetype n) const { return fList->at(fIndex + n); }
        bool operator==(const_iterator o) const { return fIndex == o.fIndex; }
        bool operator!=(const_iterator o) const { return fIndex != o.fIndex; }
        bool operator<(const_iterator o) const { return fIndex < o.fIndex; }

    private:
        const TStringList *fList = nullptr;
        qsizetype fIndex = 0;
    };
    using iterator = const_iterator;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }

    // Same lines (texts), whatever encoding, line end or breaks.
    friend bool operator==(const TStringList &a, const TStringList &b);
    friend bool operator!=(const TStringList &a, const TStringList &b) { return !(a == b); }
    friend bool operator==(const TStringList &a, const QStringList &b);
    friend bool operator==(const QStringList &a, const TStringList &b) { return b == a; }
    friend bool operator!=(const TStringList &a, const QStringList &b) { return !(a == b); }
    friend bool operator!=(const QStringList &a, const TStringList &b) { return !(b == a); }

private:
    struct Data {
        // The line table. Lists whose texts lie in blocks of one layout share it (MapLineBytes):
        // each line's text then lies shift bytes from where the table says.
        std::shared_ptr<std::vector<TStoredLine>> table =
            std::make_shared<std::vector<TStoredLine>>();
        qptrdiff shift = 0;
        std::vector<TTextBlockPtr> blocks;
        // Where single appended lines go; only this data appends to it.
        TTextBlock *open = nullptr;
        qint64 textBytes = 0;
        qint64 blockBytes = 0;
        // Some lines may point at the same bytes (an operation copied a line): none may then
        // be rewritten in place.
        bool sharedBytes = false;

        TStoredLine at(size_t aIndex) const
        {
            TStoredLine line = (*table)[aIndex];
            if (shift != 0 && line.Text)
                line.Text = reinterpret_cast<const char *>(reinterpret_cast<quintptr>(line.Text) +
                                                           quintptr(shift));
            return line;
        }
        // Lines aFrom..aTo - 1 appended to aOut, where they lie.
        void copyLines(size_t aFrom, size_t aTo, std::vector<TStoredLine> &aOut) const;
    };
    // The data, of this list alone (copied first when shared).
    Data &Own();
    // The line table, of this list alone and where its lines lie.
    std::vector<TStoredLine> &OwnLines();
    void SpliceFrom(qsizetype aFirst, qsizetype aRemoved, const QStringList &aLines,
                    const TDecodedRange *aRange);
    // Stores aText as a line (in the open block), with the list's break.
    TStoredLine Store(QStringView aText);
    void AddBlock(Data &aData, TTextBlockPtr aBlock);
    // Puts aLines in the place of aRemoved lines from aFirst, counting their bytes; room is made
    // first, so that running out of memory leaves the list as it was.
    void ReplaceLines(qsizetype aFirst, qsizetype aRemoved, const std::vector<TStoredLine> &aLines);
    // aChunk(from, count) for each chunk of aCount lines, on all cores: the block each made.
    static std::vector<TTextBlockPtr>
    eachChunk(qsizetype aCount, const std::function<TTextBlockPtr(qsizetype, qsizetype)> &aChunk);
    // Puts aLines in the place of lines aFirst.., holding aBlocks (null ones left out), which
    // their new texts lie in; nothing when every block is null.
    void PutLines(qsizetype aFirst, const std::vector<TStoredLine> &aLines,
                  std::vector<TTextBlockPtr> aBlocks);
    // MapLineBytes for the whole list into a rewritten copy of the one block that holds its
    // lines; false (nothing done) when they are not so held.
    bool MapIntoCopiedBlock(TByteRule aRule);
    void SettleBlocks();

    std::shared_ptr<Data> fData;
    TFileEncoding fEncoding = TFileEncoding::Ansi;
    TLineEnd fLineEnd = TLineEnd::Lf;
    bool fFinalBreak = true;
};

// Text for test failures and debugging.
char *toString(const TStringList &aList);
