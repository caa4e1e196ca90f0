// A case for every row of the catalogue, with arguments that give it something to do on short
// lines of a few pieces (letters, spaces, tabs, commas, digits, an accented letter): the tests
// of line-local operations run them all.
#pragma once

#include <QStringList>

#include <vector>

// One case: the name of an operation, its arguments as text, and any lines of its own that the
// operation needs besides the line it works on.
struct TLocalCase {
    // A name can appear in more than one row. For example, "substring" appears six times, each
    // with a different first argument (isolate, cut, cuttostart, cuttoend, paste, copy), and
    // "parse" appears four times, each with a different mode.
    const char *operation;
    // Every argument is a string, numbers and flags included ("2", "false"), and its meaning
    // depends on its position for that operation. Empty strings are real arguments here too, as in
    // the last two of the unparseadvanced row.
    QStringList arguments;
    // The default lets a row give only two initializers. Most rows leave this empty, while rows
    // such as paste, merge, piggyback, expandtemplate, batchreplace and insource list their lines
    // here.
    QStringList source = {};
};

// Returns the same table on every call. Being inline, the function has one definition even though
// the header is included by several test files.
inline const std::vector<TLocalCase> &LineLocalCases()
{
    // The function-local static is built once, on the first call; since C++11 that first build is
    // safe even if several threads call at the same time. It then lives until the program ends.
    static const std::vector<TLocalCase> table = {
        {"sort", {}},
        {"reverse", {}},
        {"swap", {}},
        {"compact", {}},
        {"delete", {}},
        {"prefix", {"> "}},
        {"suffix", {";"}},
        {"trim", {}},
        {"ltrim", {}},
        {"rtrim", {}},
        {"lshave", {"2"}},
        {"rshave", {"1"}},
        {"deletefol", {",", "1", "false"}},
        {"deleteeol", {"a", "1", "true"}},
        {"substring", {"isolate", "2", "3"}},
        {"substring", {"cut", "1", "2"}},
        {"substring", {"cuttostart", "2", "0"}},
        {"substring", {"cuttoend", "2", "0"}},
        {"substring", {"paste", "1", "1"}, {"P", "Q"}},
        {"substring", {"copy", "1", "2"}},
        {"uppercase", {}},
        {"lowercase", {}},
        {"togglecase", {}},
        {"mixedcase", {}},
        {"singlechar", {" "}},
        {"doublechar", {","}},
        {"halfchar", {" "}},
        {"nochar", {" "}},
        {"halftab", {}},
        {"doubletab", {}},
        {"fixedtab", {"3"}},
        {"indent", {"2"}},
        {"fixedindent", {"1"}},
        {"undent", {"1"}},
        {"parse", {",", "discard"}},
        {"parse", {",", "keepontop"}},
        {"parse", {",", "movetobottom"}},
        {"parse", {",", "ownline"}},
        {"unparse", {"+"}},
        {"unparse2", {","}},
        {"rotate", {",", "1", "false"}},
        {"unparseex", {"true", "2,1", "<", ">"}, {"-", "+"}},
        {"unparseadvanced", {"false", "1", "", ""}, {"[,][2]", "[;][1]"}},
        {"merge", {"alternate", "1"}, {"1", "2"}},
        {"piggyback", {}, {"1", "2", "3"}},
        {"piggyfront", {}, {"1", "2"}},
        {"inserttoken", {"1", ",", "false"}, {"T1", "T2"}},
        {"isolatetoken", {"1", ",", "false"}},
        {"copytoken", {"1", ",", "false"}},
        {"cuttoken", {"1", ",", "false"}},
        {"deletetoken", {"1", ",", "true"}},
        {"nodupes", {"true"}},
        {"keepunique", {"false"}},
        {"keepmultiples", {"false"}},
        {"keepallmultiples", {"true"}},
        {"replace", {"a", "[A]", "false"}},
        {"replaceregex", {"(\\w)(\\w)", "$2$1", "false"}},
        {"expandtemplate", {"2"}, {"b", "3", "c"}},
        {"batchreplace", {"keylist", "false", "false"}, {"a=Z", "B=y"}},
        {"deletelines", {"contains", "false", "false", "false"}, {"a"}},
        {"deletelines", {"regex", "true", "true", "false"}, {"^ +"}},
        {"deletelines", {"interval", "false", "false", "false"}, {"2"}},
        {"deletelinesbymatch", {"false", "startswith", "false", "true"}, {"a"}},
        {"deletelinesbyinterval", {"false", "false"}, {"2"}},
        {"deletelinesbyregex", {"false", "a$", "true"}},
        {"deletelinesbyregex", {"true", "a", "false"}},
        {"justify", {"right", "46"}},
        {"align", {",", "1", "false"}},
        {"alignall", {",", "false"}},
        {"number", {"1", "1", "false", "front", "", ".", "decimal", "0"}},
        {"ruler", {"true"}},
        {"duplicate", {"2"}},
        {"inflate", {"1", "2"}},
        {"inflatepattern", {"[2][1]"}},
        {"sortnatural", {"false", "false"}},
        {"sortnumeric", {"false"}},
        {"sortfield", {",", "1", "text", "false", "false"}},
        {"sortcolumns", {"1", "2", "text", "false", "false"}},
        {"sortlength", {"false"}},
        {"shuffle", {"7"}},
        {"squeeze", {"false"}},
        {"countdupes", {"false"}},
        {"insource", {"false"}, {"a", "B"}},
        {"notinsource", {"false"}, {"a"}},
        {"addfromsource", {"false"}, {"zz"}},
    };
    // Returns a reference, so callers can hold on to it and iterate without copying the rows.
    return table;
}
