// libFuzzer harness: every operation of the catalogue, with arguments and a document taken
// from the fuzzer's bytes. Some inputs give the arguments as command-line texts, checked by the
// catalogue as the batch runner checks them; the others give values of each parameter's kind
// directly. Failures the operations report (StrandloomError) are fine as long as they leave the
// document as it was and the engine holding no work list; crashes, hangs, sanitizer reports and
// a changed document after a failure are not. Build and run with fuzz/run.sh.
#include "engine/operations.h"
#include "engine/ttsengine.h"
#include "support/error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class Input
{
public:
    Input(const uint8_t *aData, size_t aSize) : fData(aData), fSize(aSize) {}
    uint8_t Byte() { return fPos < fSize ? fData[fPos++] : 0; }
    bool Bool() { return Byte() & 1; }
    // Small numbers mostly, now and then a large or negative one.
    qint32 Int()
    {
        const uint8_t kind = Byte();
        if (kind < 200)
            return qint32(Byte() % 12) - 2;
        qint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | Byte();
        return v;
    }
    QString Text()
    {
        const int n = Byte() % 6;
        QString s;
        for (int i = 0; i < n; ++i) {
            const uint8_t b = Byte();
            s += QChar(char16_t(b < 0xF0 ? b : 0x100 + b)); // some beyond Latin-1
        }
        return s;
    }
    QStringList Lines()
    {
        QStringList lines;
        QString line;
        while (fPos < fSize) {
            const uint8_t b = Byte();
            if (b == '\n') {
                lines.append(line);
                line.clear();
            } else {
                line += QChar(char16_t(b));
            }
        }
        if (!line.isEmpty())
            lines.append(line);
        return lines;
    }

private:
    const uint8_t *fData;
    size_t fSize;
    size_t fPos = 0;
};

// Small counts: results of millions of lines are refused or slow, not wrong.
std::vector<qint32> someInts(Input &in)
{
    std::vector<qint32> list;
    const int n = in.Byte() % 4;
    for (int i = 0; i < n; ++i)
        list.push_back(in.Int() % 50);
    return list;
}

QStringList someLines(Input &in)
{
    QStringList lines;
    const int n = in.Byte() % 4;
    for (int i = 0; i < n; ++i)
        lines.append(in.Text());
    return lines;
}

// A value of the parameter's kind. Choices take one of their named values: the catalogue
// refuses the others before the engine runs.
TOperationValue someValue(Input &in, const TOperationParameter &aParameter)
{
    switch (aParameter.kind) {
    case TParamKind::Bool:
        return in.Bool();
    case TParamKind::Int:
        return aParameter.sizesResult ? in.Int() % 50 : in.Int();
    case TParamKind::Char: {
        const QString t = in.Text();
        return t.isEmpty() ? QChar(u' ') : t[0];
    }
    case TParamKind::Text:
        return in.Text();
    case TParamKind::IntList:
        return someInts(in);
    case TParamKind::Choice:
        return aParameter.names[in.Byte() % aParameter.names.size()].value;
    case TParamKind::PatternLines: {
        TPatternArgument pattern;
        pattern.commaForm = in.Bool();
        pattern.skips = someInts(in);
        pattern.inserts = someInts(in);
        const int n = in.Byte() % 4;
        for (int i = 0; i < n; ++i)
            pattern.lines.append(
                in.Bool() ? QStringLiteral("[%1][%2]").arg(in.Int() % 50).arg(in.Int() % 50)
                          : in.Text());
        return pattern;
    }
    }
    return false;
}

// Reads the work list, which a failed operation must let go of.
class FuzzEngine : public TTTSEngine
{
public:
    bool WorkListReleased() const { return flst.isEmpty() && flst.capacity() == 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    const std::vector<TOperation> &operations = Operations();
    const TOperation &op = operations[in.Byte() % operations.size()];
    // Arguments first, the document from the remaining bytes.
    std::vector<TOperationValue> values;
    if (in.Byte() < 64) {
        QStringList raw;
        const int n = in.Byte() % (op.params.size() + 2);
        for (int i = 0; i < n; ++i)
            raw.append(in.Text());
        QString error;
        if (!ParseOperationArgs(op, raw, values, error))
            return 0;
    } else {
        for (const TOperationParameter &parameter : op.params)
            values.push_back(someValue(in, parameter));
    }
    TOperationContext context;
    context.sourceLines = someLines(in);
    context.sourceText = context.sourceLines.join(QLatin1Char('\n'));
    const bool wholeRange = in.Bool();
    const qint32 first = in.Byte() % 8, last = qint32(in.Byte() % 10) - 1;
    TStringList doc(in.Lines());
    if (doc.size() > 64)
        return 0;
    const QStringList before = doc;
    FuzzEngine e;
    e.setStrings(&doc);
    e.setClipboardProc([](const QString &) {});
    e.setRegExBudget(2000); // well inside the fuzzer's own timeout per input
    const TRange r = wholeRange ? TRange{0, std::max(doc.Count() - 1, 0)} : TRange{first, last};
    try {
        op.run(e, r, TOperationArgs(std::move(values)), context);
    } catch (const StrandloomError &) {
        // A reported failure comes before anything is written back, and lets go of the work
        // list at once.
        if (QStringList(doc) != before || !e.WorkListReleased())
            abort();
    }
    return 0;
}
