// The manual page of strandloom-batch says what the catalogue and the usage text say.
#include "batch/batchmanpage.h"
#include "batch/batchusage.h"
#include "engine/operations.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The lines of a section, from its .SH to the next.
QStringList section(const QString &aPage, const QString &aTitle)
{
    // Each line of the page becomes one entry, so a section title must fill its whole line. For
    // example, ".SH EXIT STATUS" matches the title "EXIT STATUS" only when nothing else is on that
    // line.
    const QStringList lines = aPage.split(QLatin1Char('\n'));
    // indexOf takes the first exact match. A title with a trailing space or quotes is not found,
    // and the result is an empty list.
    const qsizetype start = lines.indexOf(QStringLiteral(".SH ") + aTitle);
    if (start < 0)
        return {};
    QStringList result;
    // The section runs until the next line that starts with ".SH ", or to the end of the page. The
    // ".SH" line itself is not included.
    for (qsizetype i = start + 1; i < lines.size() && !lines.at(i).startsWith(".SH "); ++i)
        result.append(lines.at(i));
    return result;
}

// Roff as the reader sees it: fonts, escapes and breaks gone.
QString plain(QString aRoff)
{
    // Font escapes are dropped, not replaced, so "\fBsort\fR" reads as "sort".
    for (const char *font : {"\\fB", "\\fI", "\\fR"})
        aRoff.remove(QLatin1String(font));
    aRoff.remove(QStringLiteral("\\&"));
    aRoff.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    // "\e" is turned back into a backslash after the "\-" replacement. Done first, it would let
    // "\e-" become "\-" and then "-", losing the backslash the page meant.
    aRoff.replace(QStringLiteral("\\e"), QStringLiteral("\\"));
    // A break line goes with its newline, so text on either side of ".br" joins into one run of
    // lines.
    aRoff.remove(QStringLiteral(".br\n"));
    return aRoff;
}

// The terms (the lines after .TP) of a section, and the entry each begins, as plain text.
QList<QPair<QString, QString>> entries(const QStringList &aSection)
{
    QList<QPair<QString, QString>> result;
    // The bound "i + 1 < size" guarantees that a term line follows each ".TP" looked at. A ".TP"
    // on the last line is skipped.
    for (qsizetype i = 0; i + 1 < aSection.size(); ++i) {
        if (aSection.at(i) != QLatin1String(".TP"))
            continue;
        QString body;
        // The body starts two lines after ".TP" and stops at the next ".TP". For example, ".TP",
        // "\fBsort\fR", "Sorts." gives the pair ("sort", "Sorts.\n").
        for (qsizetype j = i + 2; j < aSection.size() && aSection.at(j) != ".TP"; ++j)
            body += aSection.at(j) + QLatin1Char('\n');
        // Term and body pass through plain() separately. The newlines in the body stay, so a piece
        // of expected text must not be split across page lines.
        result.append({plain(aSection.at(i + 1)), plain(body)});
    }
    return result;
}

} // namespace

// Checks the generated roff page against the operation catalogue and the usage text, and runs it
// through groff when groff is on the path.
class TestManPage : public QObject
{
    Q_OBJECT

private slots:
    // Each title is searched from where the previous one was found, so the sections must come in
    // this order. Surrounding the title with newlines makes it match only a whole ".SH" line,
    // never the ".TH" header.
    void sectionsInOrder()
    {
        const QString page = BatchManPage();
        // The page opens with a ".TH" header in which the hyphen of the name is escaped and the
        // section is 1. The trailing space requires further header fields after it.
        QVERIFY(page.startsWith(".TH STRANDLOOM\\-BATCH 1 "));
        qsizetype at = 0;
        for (const char *title : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "OPERATIONS",
                                  "EXIT STATUS", "SEE ALSO"}) {
            const qsizetype found = page.indexOf(QStringLiteral("\n.SH %1\n").arg(title), at);
            QVERIFY2(found >= at, title);
            QVERIFY2(!section(page, title).isEmpty(), title);
            at = found;
        }
    }

    void operationsAreTheCatalogue()
    {
        QStringList listed;
        // The first word of each term is the operation name.
        for (const auto &entry : entries(section(BatchManPage(), "OPERATIONS")))
            listed.append(entry.first.section(QLatin1Char(' '), 0, 0));
        QStringList catalogue;
        for (const TOperation &op : Operations())
            catalogue.append(op.name);
        // QCOMPARE on the lists requires the same names in catalogue order, with no extras and
        // none missing.
        QCOMPARE(listed, catalogue);
    }

    // Every row's entry: its parameters, its note and the names of its coded values.
    void operationEntry_data()
    {
        QTest::addColumn<QString>("name");
        for (const TOperation &op : Operations())
            QTest::newRow(qPrintable(op.name)) << op.name;
    }
    void operationEntry()
    {
        QFETCH(QString, name);
        const TOperation *op = FindOperation(name);
        QVERIFY(op);
        QString term = name;
        QStringList expected;
        for (const TOperationParameter &arg : op->params) {
            // The expected term is the name followed by each parameter name, and a pattern-lines
            // parameter gains "...". For example, parameters A and B of kind PatternLines give
            // "name A B...".
            term += QLatin1Char(' ') + QLatin1String(arg.name) +
                    (arg.kind == TParamKind::PatternLines ? "..." : "");
            QStringList values;
            for (const TNamedValue &value : arg.names)
                values.append(QStringLiteral("%1 %2").arg(value.name).arg(value.value));
            if (!values.isEmpty())
                expected.append(QLatin1String(arg.name) + ": " + values.join(", "));
        }
        if (!op->note.isEmpty())
            expected.append(op->note);
        if (!op->caption.isEmpty())
            expected.append(op->caption);
        const auto all = entries(section(BatchManPage(), "OPERATIONS"));
        // The entry is looked up by the first word of its term, so a term whose parameters are
        // wrong is still found and reported by the exact comparison below.
        const auto entry = std::find_if(all.begin(), all.end(), [&](const auto &e) {
            return e.first.section(QLatin1Char(' '), 0, 0) == name;
        });
        QVERIFY(entry != all.end());
        QCOMPARE(entry->first, term);
        // The body only has to contain each expected piece. Their order and any other text in it
        // are not checked.
        for (const QString &text : expected)
            QVERIFY2(entry->second.contains(text), qPrintable(entry->second + " lacks " + text));
    }

    void optionsAreTheUsage()
    {
        QStringList options;
        const QString usage = BatchUsage();
        // The block is the usage text after the first "Options:" line, up to the first blank line.
        const QString block =
            usage.section(QStringLiteral("\nOptions:\n"), 1).section("\n\n", 0, 0);
        for (const QString &line : block.split(QLatin1Char('\n'))) {
            // Only lines indented two spaces and starting with a dash count, and their first word
            // is kept. So "-h, --help" gives "-h,", which must match the page's term in the same
            // way.
            if (line.startsWith(QLatin1String("  -")))
                options.append(line.trimmed().section(QLatin1Char(' '), 0, 0));
        }
        // This guards against a wrongly cut block, which would make the comparison below pass
        // vacuously on two empty lists.
        QVERIFY(options.contains("--in") && options.contains("-h,"));
        QStringList terms;
        for (const auto &entry : entries(section(BatchManPage(), "OPTIONS")))
            terms.append(entry.first.section(QLatin1Char(' '), 0, 0));
        QCOMPARE(terms, options);
    }

    void roffText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("roff");
        // RoffText escapes minus signs as "\-", backslashes as "\e", and a dot or quote starting
        // any line with "\&". A dot inside a line is left alone.
        QTest::newRow("plain") << "sort the lines"
                               << "sort the lines";
        QTest::newRow("minus signs") << "--in FILE"
                                     << "\\-\\-in FILE";
        QTest::newRow("backslash") << "a\\b"
                                   << "a\\eb";
        QTest::newRow("leading dot") << ".hidden"
                                     << "\\&.hidden";
        QTest::newRow("leading quote") << "'x'"
                                       << "\\&'x'";
        QTest::newRow("dot inside") << "a.b"
                                    << "a.b";
        QTest::newRow("dot after a line break") << "a\n.b"
                                                << "a\n\\&.b";
    }
    void roffText()
    {
        QFETCH(QString, text);
        QFETCH(QString, roff);
        QCOMPARE(RoffText(text), roff);
    }

    void formatsWithoutWarnings()
    {
        const QString groff = QStandardPaths::findExecutable("groff");
        if (groff.isEmpty())
            QSKIP("groff is not installed");
        QProcess format;
        // -k runs preconv so UTF-8 input is accepted, -man loads the man macros, -ww turns on all
        // warnings, and -z discards the formatted output, leaving only diagnostics.
        format.start(groff, {"-k", "-man", "-Tutf8", "-ww", "-z"});
        QVERIFY(format.waitForStarted());
        format.write(BatchManPage().toUtf8());
        // Closing stdin gives groff its end of input. Without it, groff would wait and the finish
        // would time out.
        format.closeWriteChannel();
        QVERIFY(format.waitForFinished(60000));
        // Any warning printed to stderr fails the test and is shown in the comparison.
        QCOMPARE(QString::fromUtf8(format.readAllStandardError()), QString());
        QCOMPARE(format.exitCode(), 0);
    }
};

QTEST_MAIN(TestManPage)
#include "tst_manpage.moc"
