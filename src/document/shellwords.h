// The words of a recipe line, read and written as a shell reads and writes them, so that a
// step can go from a recipe onto a command line and back.
#pragma once

#include "support/error.h"

#include <QString>

#include <vector>

// A recipe text that cannot be read: the line (1-based) and what is wrong with it.
class TRecipeError : public StrandloomError
{
public:
    TRecipeError(int aLine, const QString &aReason);
    int line() const { return fLine; }
    const QString &reason() const { return fReason; }

private:
    int fLine;
    QString fReason;
};

// One word of a line as a shell reads it.
struct TShellWord {
    QString text;
    bool blockWord = false; // the word after <<, which closes a text block
};

// Splits one line into words as a shell does: blanks separate them, '...', "..." and $'...'
// quote, a backslash escapes the next character, # at a word's start begins a comment. What a
// shell would expand or redirect is refused with a TRecipeError naming aLineNumber, rather than
// taken another way than it would be.
std::vector<TShellWord> SplitShellWords(const QString &aLine, int aLineNumber);

// One word as a shell reads it back: bare when it holds only characters no shell treats
// specially, in single quotes otherwise ('\'' for a quote), and as $'...' when it holds a line
// break or another control character.
QString QuoteRecipeWord(const QString &aWord);
