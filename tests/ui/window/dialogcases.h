// A recorded step for every command that asks for its arguments in a dialog, with values that
// differ from what the dialog shows fresh; the dialog-step and preview tables run them all.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TDialogCase {
    const char *command;
    const char *operation;
    QStringList arguments;
    // The step's text source; null when its row reads none.
    QString source;
    // What OK gives back, when not the arguments themselves: a recipe may name a coded value,
    // and the dialog gives its number.
    QStringList expected = {};
};

inline QString none()
{
    return QString();
}

inline const QList<TDialogCase> &cases()
{
    // Values that differ from what each dialog shows fresh, so that a field left out of
    // setArguments or arguments shows.
    static const QList<TDialogCase> list = {
        {"Prefix", "prefix", {"> "}, none()},
        {"Suffix", "suffix", {" <"}, none()},
        {"Fixed Left Shave", "lshave", {"2"}, none()},
        {"Fixed Right Shave", "rshave", {"1"}, none()},
        {"Delete to FOL", "deletefol", {",", "1", "true"}, none()},
        {"Delete to EOL", "deleteeol", {";", "2", "false"}, none()},
        {"Align", "align", {",", "1", "true"}, none()},
        {"Rotate", "rotate", {";", "1", "true"}, none()},
        {"Fixed Tab", "fixedtab", {"3"}, none()},
        {"Justify", "justify", {"2", "46"}, none()},
        {"Align All", "alignall", {",", "true"}, none()},
        {"Number", "number", {"5", "2", "true", "1", "[", "]", "16", "3"}, none()},
        {"Duplicate", "duplicate", {"2"}, none()},
        {"Inflate", "inflate", {"2", "3"}, none()},
        {"Inflate Pattern", "inflatepattern", {"[1][2]", "[2][1]"}, ""},
        {"Parse", "parse", {",", "2"}, none()},
        {"Unparse", "unparse", {"+"}, none()},
        {"Unparse 2", "unparse2", {"+"}, none()},
        {"Unparse Advanced", "unparseex", {"true", "2,1", "<", ">"}, "-\n-\n+\n"},
        {"Merge", "merge", {"1", "1"}, "m1\nm2\n"},
        {"Expand Template", "expandtemplate", {"2"}, "d1\nd2\n"},
        {"Token", "cuttoken", {"2", ",", "true"}, none()},
        {"SubString", "substring", {"3", "1", "2"}, "s1\n"},
        {"SubString", "substring", {"0", "2", "3"}, ""},
        {"Replace", "replace", {"a", "A", "true"}, none()},
        {"Replace (Regular Expression)", "replaceregex", {"(a)|b", "<\\1>", "true"}, none()},
        {"Delete Lines", "deletelines", {"2", "true", "false", "true"}, "b\n"},
        {"Delete Lines", "deletelines", {"4", "false", "true", "false"}, "^a\n"},
        {"Fix Symbols", "batchreplace", {"0", "true", "true"}, "a=A\n"},
        {"Sort Naturally", "sortnatural", {"true", "true"}, none()},
        {"Sort Numerically", "sortnumeric", {"true"}, none()},
        {"Sort by Field", "sortfield", {";", "2", "1", "true", "true"}, none()},
        {"Sort by Field", "sortcolumns", {"2", "4", "2", "false", "true"}, none()},
        {"Sort by Length", "sortlength", {"true"}, none()},
        {"Squeeze Duplicates", "squeeze", {"true"}, none()},
        {"Count Duplicates", "countdupes", {"true"}, none()},
        {"Lines Also in Source", "insource", {"true"}, "a,1;y\n"},
        {"Lines Not in Source", "notinsource", {"true"}, "a,1;y\n"},
        {"Add Lines Only in Source", "addfromsource", {"true"}, "new\n"},
        {"SubString", "substring", {"cut", "1", "2"}, "s1\n", {"3", "1", "2"}},
        {"Number",
         "number",
         {"5", "2", "true", "behind", "[", "]", "hex", "3"},
         none(),
         {"5", "2", "true", "1", "[", "]", "16", "3"}},
    };
    return list;
}
