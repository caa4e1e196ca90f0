// The encoding of a text file and the line end of its lines: what a list of lines remembers of
// the file it was read from, so that it is written back the same way.
#pragma once

// Utf8 carries a byte-order mark in its files, Utf8NoBom does not (a file without a mark that
// is valid UTF-8).
enum class TFileEncoding { Ansi, Utf8, Utf16LE, Utf16BE, Utf8NoBom };

// The line break that a document's lines are written with. Text the program makes itself (a
// new document, the clipboard, a text source it writes) uses LF, this platform's own.
enum class TLineEnd { Lf, CrLf, Cr };

// UTF-8, with or without its byte-order mark.
inline bool IsUtf8(TFileEncoding aEncoding)
{
    return aEncoding == TFileEncoding::Utf8 || aEncoding == TFileEncoding::Utf8NoBom;
}

// UTF-16, either byte order.
inline bool IsUtf16(TFileEncoding aEncoding)
{
    return aEncoding == TFileEncoding::Utf16LE || aEncoding == TFileEncoding::Utf16BE;
}
