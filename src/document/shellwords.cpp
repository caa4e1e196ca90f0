// Shell words: splitting a recipe line into words, and quoting one word to be read back.
#include "document/shellwords.h"

#include "support/codecs.h"

// The message is "line N: reason", with the line and the bare reason also kept apart.
TRecipeError::TRecipeError(int aLine, const QString &aReason)
    : StrandloomError(QStringLiteral("line %1: %2").arg(aLine).arg(aReason)), fLine(aLine),
      fReason(aReason)
{}

namespace {

// Characters that only $'...' can show: C0, DEL, C1 and surrogates without their partner.
bool needsEscape(QStringView aText, qsizetype aAt)
{
    // For example, a tab (0x09), DEL (0x7F) and U+0085 all need $'...'.
    const char16_t c = aText.at(aAt).unicode();
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || IsLoneSurrogate(aText, aAt);
}

// Characters that no shell treats specially inside a word (not at a word's start either).
bool isBare(QChar aChar)
{
    // In ASCII, only letters, digits and the listed punctuation are bare. Beyond ASCII, any
    // printable non-space character is bare, as is a surrogate; QuoteRecipeWord has already sent
    // lone surrogates to $'...' through needsEscape.
    const char16_t c = aChar.unicode();
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               QStringView(u"_./:,=+@%-").contains(aChar);
    return !aChar.isSpace() && (aChar.isPrint() || aChar.isSurrogate());
}

QString ansiCQuoted(QStringView aWord)
{
    QString quoted = QStringLiteral("$'");
    for (qsizetype i = 0; i < aWord.size(); ++i) {
        const char16_t c = aWord.at(i).unicode();
        switch (c) {
        case u'\\':
            quoted += QLatin1String("\\\\");
            continue;
        case u'\'':
            quoted += QLatin1String("\\'");
            continue;
        case u'\n':
            quoted += QLatin1String("\\n");
            continue;
        case u'\r':
            quoted += QLatin1String("\\r");
            continue;
        case u'\t':
            quoted += QLatin1String("\\t");
            continue;
        default:
            break;
        }
        if (!needsEscape(aWord, i))
            quoted += aWord.at(i);
        else if (c < 0x80) // \xHH is a byte to a shell: only ASCII is a character that way
            quoted += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        else
            quoted += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
    return quoted + QLatin1Char('\'');
}

// Only space and tab separate words; no other whitespace does.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Gives -1 for a character that is not a hex digit, which is where hexDigits stops.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Splits one line into words as a shell does: blanks separate them, '...', "..." and $'...'
// quote, a backslash escapes the next character, # at a word's start begins a comment. What a
// shell would expand or redirect is refused rather than taken another way than it would be.
class TLineReader
{
public:
    // Keeps a reference to aLine, so the reader must not outlive it; fAt is the read position,
    // moved forward by every method.
    TLineReader(const QString &aLine, int aLineNumber) : fLine(aLine), fNumber(aLineNumber) {}

    // A # begins a comment only where a word would start; inside a word it is kept, since word()
    // stops only at a blank.
    std::vector<TShellWord> words()
    {
        std::vector<TShellWord> result;
        for (;;) {
            while (fAt < fLine.size() && isBlank(fLine.at(fAt)))
                ++fAt;
            if (fAt >= fLine.size() || fLine.at(fAt) == u'#')
                return result;
            // <<WORD gives the closing word, flagged true, in place of an ordinary word. For
            // example, "<< 'END'" gives {"END", true}; <<- and <<< are refused.
            if (QStringView(fLine).sliced(fAt).startsWith(u"<<")) {
                fAt += 2;
                if (fAt < fLine.size() && (fLine.at(fAt) == u'-' || fLine.at(fAt) == u'<'))
                    fail(QStringLiteral("only the form <<'WORD' opens a text block"));
                while (fAt < fLine.size() && isBlank(fLine.at(fAt)))
                    ++fAt;
                // A shell expands no pattern in the word that closes a block.
                const QString closing = word(false);
                // Empty when << ends the line, or for a quoted empty word such as <<''.
                if (closing.isEmpty())
                    fail(QStringLiteral("<< needs the word that closes the text block"));
                result.push_back({closing, true});
            } else {
                result.push_back({word(), false});
            }
        }
    }

private:
    [[noreturn]] void fail(const QString &aReason) const { throw TRecipeError(fNumber, aReason); }

    QChar next() { return fLine.at(fAt++); }
    bool atEnd() const { return fAt >= fLine.size(); }

    // Called with fAt just past the $ or `. A $ before a blank, at the end of the line, or before
    // any other character is left to stand as a dollar sign.
    void refuseExpansion(QChar aChar)
    {
        if (aChar == u'`')
            fail(QStringLiteral("a shell would run the command in `...`; quote it with '...'"));
        // $ before a name, a digit or a bracket is expanded by a shell; anywhere else it is a
        // dollar sign.
        if (atEnd())
            return;
        const QChar after = fLine.at(fAt);
        if (!after.isLetterOrNumber() && after != u'_' && after != u'{' && after != u'(' &&
            after != u'[' && !QStringView(u"@*#?$!-").contains(after))
            return;
        // The name quoted in the message runs on through letters, digits and _ only when it starts
        // with a letter. For example, "$HOME/x" reports '$HOME', "$1" reports '$1' and "${x}"
        // reports '${'.
        qsizetype end = fAt + 1;
        while (after.isLetter() && end < fLine.size() &&
               (fLine.at(end).isLetterOrNumber() || fLine.at(end) == u'_'))
            ++end;
        fail(QStringLiteral("a shell would expand '$%1'; quote it with '...'")
                 .arg(QStringView(fLine).sliced(fAt, end - fAt)));
    }

    // The next word; aPatterns: refuse the patterns a shell would expand in it.
    QString word(bool aPatterns = true)
    {
        QString text;
        // For each character of text, whether it stood outside quotes, where a shell may
        // expand it.
        std::vector<bool> bare;
        auto append = [&](QStringView aPiece, bool aBare) {
            text += aPiece;
            bare.insert(bare.end(), size_t(aPiece.size()), aBare);
        };
        while (!atEnd() && !isBlank(fLine.at(fAt))) {
            const QChar c = next();
            // Inside '...' there are no escapes; everything up to the next quote is taken as it
            // is.
            if (c == u'\'') {
                const qsizetype close = fLine.indexOf(u'\'', fAt);
                if (close < 0)
                    fail(QStringLiteral("a quote ' is not closed"));
                append(QStringView(fLine).sliced(fAt, close - fAt), false);
                fAt = close + 1;
            } else if (c == u'"') {
                append(doubleQuoted(), false);
            } else if (c == u'$' && !atEnd() && fLine.at(fAt) == u'\'') {
                ++fAt;
                append(ansiCQuoted(), false);
            } else if (c == u'$' && !atEnd() && fLine.at(fAt) == u'"') {
                fail(QStringLiteral("a shell would translate $\"...\" by the locale; quote it "
                                    "with '...'"));
            } else if (c == u'\\') {
                if (atEnd())
                    fail(QStringLiteral("a line cannot end in a backslash"));
                append(QStringView(fLine).sliced(fAt++, 1), false);
            } else if (c == u'$' || c == u'`') {
                refuseExpansion(c);
                append(QStringView(&c, 1), true);
            } else if (QStringView(u"|&;<>()").contains(c)) {
                fail(QStringLiteral("a shell would take '%1' for itself; quote it with '...'")
                         .arg(c));
            } else {
                append(QStringView(&c, 1), true);
            }
        }
        // The closing word of a text block passes aPatterns false, so it skips these checks.
        if (aPatterns)
            refusePatterns(text, bare);
        return text;
    }

    // Refuses what a shell would expand among the characters outside quotes: ~ at the start
    // of the word or after = or : (a home folder), the file name patterns *, ? and [...], and
    // braces around a comma or .. ({a,b}, {1..3}), which make several words.
    void refusePatterns(const QString &aText, const std::vector<bool> &aBare) const
    {
        auto bareAt = [&](qsizetype i, char16_t c) {
            return i >= 0 && i < aText.size() && aBare[size_t(i)] && aText.at(i) == c;
        };
        // For each { not yet closed: whether a comma or .. stands in it.
        std::vector<bool> braces;
        for (qsizetype i = 0; i < aText.size(); ++i) {
            if (!aBare[size_t(i)])
                continue;
            const QChar c = aText.at(i);
            // For example, "~/x" and "PATH=~/x" are refused, but "a~b" is accepted.
            if (c == u'~' && (i == 0 || bareAt(i - 1, u'=') || bareAt(i - 1, u':')))
                fail(QStringLiteral("a shell would take '~' for a home folder; quote it with "
                                    "'...'"));
            // A [ is refused only when a ] follows later in the word; the ] may even be quoted. A
            // [ with no ] after it is kept as it is.
            if (c == u'*' || c == u'?' || (c == u'[' && aText.indexOf(u']', i + 1) > i))
                fail(QStringLiteral("a shell would take '%1' for a pattern of file names; quote "
                                    "it with '...'")
                         .arg(c == u'[' ? QStringLiteral("[...]") : QString(c)));
            // Each open brace has its own entry, so braces can nest. "{a,b}" and "{1..3}" are
            // refused, while "{a}" and "a,b" are accepted. A } with no open brace, and a brace
            // never closed, are plain characters.
            if (c == u'{') {
                braces.push_back(false);
            } else if (c == u'}' && !braces.empty()) {
                if (braces.back())
                    fail(QStringLiteral("a shell would expand '{...}' into several words; "
                                        "quote it with '...'"));
                braces.pop_back();
            } else if (!braces.empty() && (c == u',' || (c == u'.' && bareAt(i + 1, u'.')))) {
                braces.back() = true;
            }
        }
    }

    // Inside "...", a backslash escapes only $, `, " and \; any other backslash stays as written,
    // so "a\nb" keeps a backslash and an n. A $ or ` is checked as it would be outside quotes.
    QString doubleQuoted()
    {
        QString text;
        for (;;) {
            if (atEnd())
                fail(QStringLiteral("a quote \" is not closed"));
            const QChar c = next();
            if (c == u'"')
                return text;
            if (c == u'\\' && !atEnd() && QStringView(u"$`\"\\").contains(fLine.at(fAt))) {
                text += next();
                continue;
            }
            if (c == u'$' || c == u'`')
                refuseExpansion(c);
            text += c;
        }
    }

    // Up to aMaximum hex digits as one code point.
    char32_t hexDigits(int aMaximum)
    {
        // Stops at the first character that is not hex, or at the maximum. For example, \x41B
        // reads 'A' and leaves B as a plain character.
        char32_t value = 0;
        int count = 0;
        while (count < aMaximum && !atEnd() && hexValue(fLine.at(fAt)) >= 0) {
            value = value * 16 + char32_t(hexValue(next()));
            ++count;
        }
        if (count == 0)
            fail(QStringLiteral("an escape \\x, \\u or \\U needs hex digits"));
        return value;
    }

    // Reads the body of $'...' after its opening quote and turns the escapes back into characters;
    // a quote not closed before the line ends is a fault.
    QString ansiCQuoted()
    {
        QString text;
        for (;;) {
            if (atEnd())
                fail(QStringLiteral("a quote $' is not closed"));
            const QChar c = next();
            if (c == u'\'')
                return text;
            if (c != u'\\') {
                text += c;
                continue;
            }
            if (atEnd())
                fail(QStringLiteral("a quote $' is not closed"));
            const QChar e = next();
            const char16_t simple = [&]() -> char16_t {
                switch (e.unicode()) {
                case u'n':
                    return u'\n';
                case u'r':
                    return u'\r';
                case u't':
                    return u'\t';
                case u'a':
                    return 0x07;
                case u'b':
                    return 0x08;
                case u'e':
                case u'E':
                    return 0x1B;
                case u'f':
                    return 0x0C;
                case u'v':
                    return 0x0B;
                case u'\\':
                case u'\'':
                case u'"':
                case u'?':
                    return e.unicode();
                default:
                    // 0xFFFF marks an escape that is not one of the single-letter ones.
                    return 0xFFFF;
                }
            }();
            if (simple != 0xFFFF) {
                text += QChar(simple);
            } else if (e == u'x' || e == u'u' || e == u'U') {
                const char32_t code = hexDigits(e == u'x' ? 2 : e == u'u' ? 4 : 8);
                // A code past U+10FFFF is refused; a code above U+FFFF becomes a surrogate pair.
                if (code > 0x10FFFF)
                    fail(QStringLiteral("\\U%1 is past the last character").arg(uint(code), 0, 16));
                if (code > 0xFFFF)
                    text += QString::fromUcs4(&code, 1);
                else
                    text += QChar(char16_t(code));
            } else if (e >= u'0' && e <= u'7') {
                // Takes at most three octal digits, kept to one byte. For example, \101 gives 'A'
                // (65), and \777 gives 511 & 0xFF = 255.
                int value = e.unicode() - '0';
                for (int i = 0; i < 2 && !atEnd() && fLine.at(fAt) >= u'0' && fLine.at(fAt) <= u'7';
                     ++i)
                    value = value * 8 + (next().unicode() - '0');
                text += QChar(char16_t(value & 0xFF));
            } else {
                // An unknown escape is kept whole, so \q reads as a backslash followed by q.
                text += QLatin1Char('\\');
                text += e;
            }
        }
    }

    const QString &fLine;
    int fNumber;
    qsizetype fAt = 0;
};

} // namespace

// An empty word becomes ''. If any character needs an escape, the whole word goes to $'...'; an
// all-bare word stays as it is. Any other word is single-quoted, with each ' written as '\'', e.g.
// it's becomes 'it'\''s'.
QString QuoteRecipeWord(const QString &aWord)
{
    if (aWord.isEmpty())
        return QStringLiteral("''");
    bool bare = true;
    for (qsizetype i = 0; i < aWord.size(); ++i) {
        if (needsEscape(aWord, i))
            return ansiCQuoted(aWord);
        bare = bare && isBare(aWord.at(i));
    }
    if (bare)
        return aWord;
    QString quoted = aWord;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The reader is a temporary, so its reference to aLine never outlives the call; each fault throws
// a TRecipeError with aLineNumber.
std::vector<TShellWord> SplitShellWords(const QString &aLine, int aLineNumber)
{
    return TLineReader(aLine, aLineNumber).words();
}
