// TStringList: the list of lines that holds the document, every snapshot and every work list.
// It remembers the encoding and the line end of the file it was read from, and has a text
// form: every line followed by LF.
#pragma once

#include "support/textencoding.h"

#include <QStringList>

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

class TStringList : public QStringList
{
public:
    TStringList() = default;
    TStringList(const QStringList &aLines) : QStringList(aLines) {}
    TStringList(QStringList &&aLines) : QStringList(std::move(aLines)) {}
    TStringList(std::initializer_list<QString> aLines) : QStringList(aLines) {}

    qint32 Count() const { return qint32(size()); }
    // The line at aIndex; a bad index throws "List index out of bounds (N)".
    const QString &Get(qint32 aIndex) const;

    // Every line followed by LF; the empty text for no lines.
    QString Text() const;
    // Replaces the lines by those of aText (see SplitLines); the encoding stays.
    void setText(QStringView aText);

    TFileEncoding Encoding() const { return fEncoding; }
    void setEncoding(TFileEncoding aEncoding) { fEncoding = aEncoding; }
    // The line break its file is written with.
    TLineEnd LineEnd() const { return fLineEnd; }
    void setLineEnd(TLineEnd aLineEnd) { fLineEnd = aLineEnd; }

    // Replaces the lines, the encoding and the line end, as an assignment from another list does.
    void Assign(const TStringList &aSource) { *this = aSource; }

private:
    TFileEncoding fEncoding = TFileEncoding::Ansi;
    TLineEnd fLineEnd = TLineEnd::Lf;
};
