// The manual page of strandloom-batch.
#include "batch/batchmanpage.h"

#include "batch/batchusage.h"
#include "engine/operations.h"

#include <QStringList>

namespace {

// An option's column in the usage text: where its description starts when the option fits.
constexpr qsizetype kDescriptionColumn = 21;

QString bold(const QString &aText)
{
    return QStringLiteral("\\fB%1\\fR").arg(RoffText(aText));
}

QString italic(const QString &aText)
{
    return QStringLiteral("\\fI%1\\fR").arg(RoffText(aText));
}

// "-h, --help" or "--in FILE": the option names in bold, their values in italics.
QString optionTerm(const QString &aTerm)
{
    QStringList words;
    for (QString word : aTerm.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool comma = word.endsWith(QLatin1Char(','));
        if (comma)
            word.chop(1);
        words.append((word.startsWith(QLatin1Char('-')) ? bold(word) : italic(word)) +
                     (comma ? QStringLiteral(",") : QString()));
    }
    return words.join(QLatin1Char(' '));
}

// The "Options:" paragraph: an option starts a line at two spaces, its description follows
// at the description column (or after two spaces when the option is longer), and the lines
// indented further continue the description.
QString optionsSection(const QStringList &aLines)
{
    QString roff = QStringLiteral(".SH OPTIONS\n");
    for (const QString &line : aLines.mid(1)) {
        if (line.startsWith(QLatin1String("  -"))) {
            qsizetype split = kDescriptionColumn;
            if (line.size() <= split || line.at(split - 1) != QLatin1Char(' '))
                split = line.indexOf(QLatin1String("  "), 2);
            if (split < 0)
                split = line.size();
            roff += QStringLiteral(".TP\n") + optionTerm(line.left(split).trimmed()) +
                    QLatin1Char('\n');
            const QString description = line.mid(split).trimmed();
            if (!description.isEmpty())
                roff += RoffText(description) + QLatin1Char('\n');
        } else {
            roff += RoffText(line.trimmed()) + QLatin1Char('\n');
        }
    }
    return roff;
}

// A paragraph of prose; its lines indented by two spaces (an example) are kept as they are.
QString prose(const QStringList &aLines)
{
    QString roff = QStringLiteral(".PP\n");
    bool example = false;
    for (const QString &line : aLines) {
        const bool indented = line.startsWith(QLatin1String("  "));
        if (indented != example)
            roff += indented ? QStringLiteral(".RS\n.nf\n") : QStringLiteral(".fi\n.RE\n");
        example = indented;
        roff += RoffText(indented ? line.mid(2) : line) + QLatin1Char('\n');
    }
    if (example)
        roff += QStringLiteral(".fi\n.RE\n");
    return roff;
}

QString synopsis(const QStringList &aLines)
{
    QString roff = QStringLiteral(".SH SYNOPSIS\n");
    for (QString line : aLines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1String("Usage:")))
            line = line.mid(6).trimmed();
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        roff += bold(line.left(space)) + RoffText(space < 0 ? QString() : line.mid(space)) +
                QStringLiteral("\n.br\n");
    }
    return roff;
}

// One entry a catalogue row: the name and parameters, the window's command, the note and the
// names of the coded values.
QString operationsSection()
{
    QString roff = QStringLiteral(
        ".SH OPERATIONS\n"
        "Each operation with its arguments, in the order of the catalogue. A coded argument "
        "takes a name or its number, as listed under its operation.\n");
    for (const TOperation &op : Operations()) {
        QString term = bold(op.name);
        for (const TOperationParameter &arg : op.params)
            term +=
                QLatin1Char(' ') +
                italic(QLatin1String(arg.name) +
                       (arg.kind == TParamKind::PatternLines ? QStringLiteral("...") : QString()));
        roff += QStringLiteral(".TP\n") + term + QLatin1Char('\n');
        QStringList body;
        if (!op.caption.isEmpty())
            body.append(QStringLiteral("In the window: %1, %2.")
                            .arg(RoffText(op.family), RoffText(op.caption)));
        if (!op.note.isEmpty())
            body.append(RoffText(op.note + QLatin1Char('.')));
        for (const TOperationParameter &arg : op.params) {
            QStringList values;
            for (const TNamedValue &value : arg.names)
                values.append(
                    QStringLiteral("%1 %2").arg(bold(QLatin1String(value.name))).arg(value.value));
            if (!values.isEmpty())
                body.append(italic(QLatin1String(arg.name)) + QStringLiteral(": ") +
                            values.join(QStringLiteral(", ")));
        }
        if (body.isEmpty())
            body.append(QStringLiteral("\\&"));
        roff += body.join(QStringLiteral("\n.br\n")) + QLatin1Char('\n');
    }
    return roff;
}

} // namespace

QString RoffText(const QString &aText)
{
    QString text = aText;
    text.replace(QLatin1Char('\\'), QLatin1String("\\e"));
    text.replace(QLatin1Char('-'), QLatin1String("\\-"));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1Char('\'')))
            line.prepend(QLatin1String("\\&"));
    }
    return lines.join(QLatin1Char('\n'));
}

QString BatchManPage()
{
    QString head =
        QStringLiteral(".TH STRANDLOOM\\-BATCH 1 \"\" \"Strandloom %1\" \"User Commands\"\n"
                       ".SH NAME\n"
                       "strandloom\\-batch \\- transform the lines of a text, or of many files, "
                       "from the command line\n")
            .arg(QStringLiteral(STRANDLOOM_VERSION));
    QString description = QStringLiteral(".SH DESCRIPTION\n");
    QString synopsisRoff, optionsRoff, exitRoff;
    // The usage text is paragraphs between blank lines; each goes to its section.
    for (const QString &paragraph : BatchUsage().split(QStringLiteral("\n\n"))) {
        QStringList lines = paragraph.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (lines.isEmpty())
            continue;
        const QString &first = lines.constFirst();
        if (first.startsWith(QLatin1String("Usage:"))) {
            synopsisRoff = synopsis(lines);
        } else if (first == QLatin1String("Options:")) {
            optionsRoff = optionsSection(lines);
        } else if (first == QLatin1String("Operations:")) {
            continue; // the catalogue itself gives them
        } else if (first.startsWith(QLatin1String("Exit status:"))) {
            lines.first() = first.mid(12).trimmed();
            exitRoff = QStringLiteral(".SH EXIT STATUS\n") + prose(lines);
        } else {
            description += prose(lines);
        }
    }
    return head + synopsisRoff + description + optionsRoff + operationsSection() + exitRoff +
           QStringLiteral(".SH SEE ALSO\n.BR strandloom (1)\n");
}
