// One step of what a user did to a document: a catalogue operation, its arguments in the
// runner's syntax, the lines it worked on, the filter that chose among them and the text source
// it read. The document records
// these as operations are applied; a recipe file is a list of them.
#pragma once

#include <QString>
#include <QStringList>

struct TRecipeStep {
    QString operation;     // the catalogue name, as the runner knows it
    QStringList arguments; // raw arguments, as the runner takes them
    // The range: the whole document, or lines first..last (0-based, inclusive).
    bool wholeDocument = true;
    int first = 0;
    int last = 0;
    // The selection filter in its text form (filter/filtertext.h): the step worked on the lines
    // of its range that pass it. Empty: on every line of the range.
    QString filter;
    // The text source the step read, for operations that read one.
    bool hasSource = false;
    QString sourceText;
};

// The same step: the same operation, arguments, range, filter and text source (first and
// last count for a step on a range only, the text for a step that reads one only).
inline bool operator==(const TRecipeStep &a, const TRecipeStep &b)
{
    return a.operation == b.operation && a.arguments == b.arguments &&
           a.wholeDocument == b.wholeDocument &&
           (a.wholeDocument || (a.first == b.first && a.last == b.last)) && a.filter == b.filter &&
           a.hasSource == b.hasSource && (!a.hasSource || a.sourceText == b.sourceText);
}
inline bool operator!=(const TRecipeStep &a, const TRecipeStep &b)
{
    return !(a == b);
}
