// libFuzzer harness: every engine operation, with arguments and a document taken from the
// fuzzer's bytes. Failures the operations report (StrandloomError) are fine as long as they
// leave the document as it was and the engine holding no work list; crashes, hangs, sanitizer
// reports and a changed document after a failure are not. Build and run with fuzz/run.sh.
#include "engine/ttsengine.h"
#include "support/error.h"

#include <cstddef>
#include <cstdlib>
#include <cstdint>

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
TIntegerList someInts(Input &in)
{
    TIntegerList list;
    const int n = in.Byte() % 4;
    for (int i = 0; i < n; ++i)
        list.Add(in.Int() % 50);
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
    const int op = in.Byte() % 60;
    // Arguments first, the document from the remaining bytes.
    const qint32 i1 = in.Int(), i2 = in.Int(), i3 = in.Int();
    const bool b1 = in.Bool(), b2 = in.Bool(), b3 = in.Bool();
    const QString t1 = in.Text(), t2 = in.Text();
    QStringList l1 = someLines(in);
    const TIntegerList n1 = someInts(in), n2 = someInts(in);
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
    // Keep the results small: counts that multiply lines are bounded here, not in the engine.
    const qint32 small1 = i1 % 50, small2 = i2 % 50;
    try {
        switch (op) {
        case 0: e.TTSSort(r); break;
        case 1: e.TTSReverse(r); break;
        case 2: e.TTSSwap(r); break;
        case 3: e.TTSCompact(r); break;
        case 4: e.TTSDelete(r); break;
        case 5: e.TTSPrefix(r, t1); break;
        case 6: e.TTSSuffix(r, t1); break;
        case 7: e.TTSTrim(r, t1); break;
        case 8: e.TTSLTrim(r, t1); break;
        case 9: e.TTSRTrim(r, t1); break;
        case 10: e.TTSLShave(r, i1); break;
        case 11: e.TTSRShave(r, i1); break;
        case 12: e.TTSDeleteFOL(r, t1, i1, b1); break;
        case 13: e.TTSDeleteEOL(r, t1, i1, b1); break;
        case 14: e.TTSSingleChar(r, t1.isEmpty() ? QChar(' ') : t1[0]); break;
        case 15: e.TTSDoubleChar(r, t1.isEmpty() ? QChar(' ') : t1[0]); break;
        case 16: e.TTSHalfChar(r, t1.isEmpty() ? QChar(' ') : t1[0]); break;
        case 17: e.TTSNoChar(r, t1.isEmpty() ? QChar(' ') : t1[0]); break;
        case 18: e.TTSDoubleTab(r); break;
        case 19: e.TTSHalfTab(r); break;
        case 20: e.TTSFixedTab(r, small1); break;
        case 21: e.TTSIndent(r, small1); break;
        case 22: e.TTSFixedIndent(r, small1); break;
        case 23: e.TTSUndent(r, i1); break;
        case 24: e.TTSUpperCase(r); break;
        case 25: e.TTSLowerCase(r); break;
        case 26: e.TTSToggleCase(r); break;
        case 27: e.TTSMixedCase(r); break;
        case 28: e.TTSParse(r, t1, b1, i1); break;
        case 29: e.TTSUnParse(r, t1); break;
        case 30: e.TTSUnparse2(r, t1); break;
        case 31: e.TTSRotate(r, t1, i1, b1); break;
        case 32: e.TTSUnParseEx(r, b1, t1, t2, t1, t2); break;
        case 33: e.TTSMerge(r, t1 + "\n" + t2, quint8(i1), small2); break;
        case 34: e.TTSPiggyBack(r, l1); break;
        case 35: e.TTSPiggyFront(r, l1); break;
        case 36: e.TTSInsertToken(r, {}, l1, i1, t1, b1); break;
        case 37: e.TTSIsolateToken(r, {}, i1, t1, b1); break;
        case 38: e.TTSCopyToken(r, {}, i1, t1, b1); break;
        case 39: e.TTSCutToken(r, {}, i1, t1, b1); break;
        case 40: e.TTSDeleteToken(r, {}, i1, t1, b1); break;
        case 41: e.TTSSubString(r, i1, TRange{i2, i3}, l1); break;
        case 42: e.TTSNoDupes(r, b1); break;
        case 43: e.TTSKeepUnique(r, b1); break;
        case 44: e.TTSKeepMultiples(r, b1); break;
        case 45: e.TTSKeepAllMultiples(r, b1); break;
        case 46: e.TTSReplace(r, t1, t2, b1); break;
        case 47: e.TTSExpandTemplate(r, l1, i1); break;
        case 48: e.TTSDeleteLinesByMatch(r, b1, TLocationFlag(in.Byte() % 3), l1, b2, b3); break;
        case 49: e.TTSDeleteLinesByRegEx(r, b1, t1, b2); break;
        case 50: e.TTSDeleteLinesByInterval(r, b1, l1, b2); break;
        case 51: e.TTSBatchReplace(r, l1, i1 % 3, b1, b2); break;
        case 52: e.TTSJustify(r, i1, i2); break;
        case 53: e.TTSAlign(r, t1, i1, b1); break;
        case 54: e.TTSAlignAll(r, t1, b1); break;
        case 55: e.TTSNumber(r, i1, i2, b1, i3 % 3, t1, t2, i1 % 20, small2); break;
        case 56: e.TTSRuler(r, b1); break;
        case 57: e.TTSDuplicate(r, small1); break;
        case 58: e.TTSInflate(r, small1, i2); break;
        default: e.TTSInflatePattern(r, n1, n2); break;
        }
    } catch (const StrandloomError &) {
        // A reported failure comes before anything is written back, and lets go of the work
        // list at once.
        if (QStringList(doc) != before || !e.WorkListReleased())
            abort();
    }
    return 0;
}
