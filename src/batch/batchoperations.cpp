// The table of batch operations, their argument parsing and the usage text.
#include "batch/batchoperations.h"

namespace
{

using Args = const BatchArgs &;
using Ctx = BatchContext &;

std::vector<BatchOperation> buildOperations()
{
    std::vector<BatchOperation> ops;
    ops.push_back({"sort", {}, {}, [](TTTSEngine &e, TRange r, Args, Ctx) { e.TTSSort(r); }});
    ops.push_back({"reverse", {}, {}, [](TTTSEngine &e, TRange r, Args, Ctx) { e.TTSReverse(r); }});
    ops.push_back({"swap", {}, {}, [](TTTSEngine &e, TRange r, Args, Ctx) { e.TTSSwap(r); }});
    ops.push_back({"compact", {}, {}, [](TTTSEngine &e, TRange r, Args, Ctx) { e.TTSCompact(r); }});
    ops.push_back({"delete", {}, {}, [](TTTSEngine &e, TRange r, Args, Ctx) { e.TTSDelete(r); }});
    return ops;
}

bool parseInt(const QString &aText, qint32 &aValue)
{
    bool ok = false;
    aValue = aText.toInt(&ok, 10);
    return ok;
}

QString kindName(BatchArgKind aKind)
{
    switch (aKind) {
    case BatchArgKind::Bool:
        return QStringLiteral("true or false");
    case BatchArgKind::Int:
        return QStringLiteral("a decimal integer");
    case BatchArgKind::Char:
        return QStringLiteral("one character");
    case BatchArgKind::Text:
        return QStringLiteral("a text");
    case BatchArgKind::IntList:
        return QStringLiteral("comma-separated decimal integers");
    }
    return QString();
}

bool parseValue(BatchArgKind aKind, const QString &aText, BatchArgValue &aValue)
{
    switch (aKind) {
    case BatchArgKind::Bool:
        if (aText != QLatin1String("true") && aText != QLatin1String("false"))
            return false;
        aValue = aText == QLatin1String("true");
        return true;
    case BatchArgKind::Int: {
        qint32 n;
        if (!parseInt(aText, n))
            return false;
        aValue = n;
        return true;
    }
    case BatchArgKind::Char:
        if (aText.size() != 1)
            return false;
        aValue = aText.at(0);
        return true;
    case BatchArgKind::Text:
        aValue = aText;
        return true;
    case BatchArgKind::IntList: {
        std::vector<qint32> list;
        for (const QString &piece : aText.split(QLatin1Char(','))) {
            qint32 n;
            if (!parseInt(piece, n))
                return false;
            list.push_back(n);
        }
        aValue = std::move(list);
        return true;
    }
    }
    return false;
}

} // namespace

const std::vector<BatchOperation> &BatchOperations()
{
    static const std::vector<BatchOperation> ops = buildOperations();
    return ops;
}

const BatchOperation *FindBatchOperation(const QString &aName)
{
    for (const BatchOperation &op : BatchOperations()) {
        if (op.name == aName)
            return &op;
    }
    return nullptr;
}

bool ParseBatchArgs(const BatchOperation &aOperation, const QStringList &aRaw,
                    std::vector<BatchArgValue> &aValues, QString &aError)
{
    aValues.clear();
    if (size_t(aRaw.size()) != aOperation.args.size()) {
        aError = QStringLiteral("%1 takes %2 argument(s), %3 given")
                     .arg(aOperation.name)
                     .arg(aOperation.args.size())
                     .arg(aRaw.size());
        return false;
    }
    for (size_t i = 0; i < aOperation.args.size(); ++i) {
        const BatchArgSpec &spec = aOperation.args[i];
        BatchArgValue value;
        if (!parseValue(spec.kind, aRaw.at(qsizetype(i)), value)) {
            aError = QStringLiteral("%1: %2 must be %3, not '%4'")
                         .arg(aOperation.name, QLatin1String(spec.name), kindName(spec.kind),
                              aRaw.at(qsizetype(i)));
            return false;
        }
        aValues.push_back(std::move(value));
    }
    return true;
}

QString BatchUsage()
{
    QString text = QStringLiteral(
        "Usage: strandloom-batch [OPTIONS] OPERATION [ARGUMENTS...]\n"
        "\n"
        "Runs one text transformation on the lines of a document and writes the result.\n"
        "Options come before the operation; every word after it is an argument.\n"
        "\n"
        "Options:\n"
        "  --in FILE          read the document from FILE (default: standard input)\n"
        "  --out FILE         write the result to FILE (default: standard output)\n"
        "  --crlf             end every output line with CR LF instead of LF\n"
        "  --range FIRST:LAST work on lines FIRST..LAST (0-based, inclusive);\n"
        "                     default: the whole document\n"
        "  --source FILE      the text source that some operations read\n"
        "  --source-out FILE  where operations that write the text source or the\n"
        "                     clipboard put that text\n"
        "  -h, --help         show this help\n"
        "\n"
        "Input with a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark is read in that\n"
        "encoding, other input as UTF-8. Output is UTF-8.\n"
        "Booleans are true or false; integers are decimal; CHAR is one character;\n"
        "texts are taken literally.\n"
        "\n"
        "Operations:\n");
    for (const BatchOperation &op : BatchOperations()) {
        QString line = QStringLiteral("  ") + op.name;
        for (const BatchArgSpec &arg : op.args)
            line += QLatin1Char(' ') + QLatin1String(arg.name);
        if (!op.note.isEmpty())
            line += QStringLiteral("  (") + op.note + QLatin1Char(')');
        text += line + QLatin1Char('\n');
    }
    text += QStringLiteral(
        "\nExit status: 0 on success, 1 when the operation or a file fails (nothing is\n"
        "written), 2 on a usage error.\n");
    return text;
}
