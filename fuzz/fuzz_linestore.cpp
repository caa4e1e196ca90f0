// libFuzzer harness for the line store: the fuzzer's bytes are read as a document (as a file
// and as the runner reads one, in one slice or several), must come back byte for byte and
// give the lines the text splitters give, and then go through edits of the store (splices of
// decoded ranges, rewrites in place and beside, reorders, removals) that are checked against
// the same edits on a plain list of strings. Build and run with fuzz/run.sh linestore.
#include "support/codecs.h"
#include "support/documentfile.h"
#include "support/linereader.h"
#include "support/parallel.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool aCondition)
{
    if (!aCondition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *aData, size_t aSize)
{
    if (aSize < 2)
        return 0;
    const uint8_t control = aData[0];
    const uint8_t edits = aData[1];
    const QByteArray bytes(reinterpret_cast<const char *>(aData) + 2, qsizetype(aSize) - 2);
    const TLineCut cut = control & 1 ? TLineCut::Source : TLineCut::File;
    const TParallelOverride split(1 + (control >> 1) % 4, 0);

    qsizetype mark = 0;
    const TFileEncoding encoding = DetectFileEncoding(bytes, &mark);
    TStringList list;
    StoreTextLines(bytes, mark, encoding, cut, list);
    const QString text = DecodeText(QByteArrayView(bytes).sliced(mark), encoding);
    QStringList model = cut == TLineCut::File ? SplitFileLines(text) : SplitSourceLines(text);
    check(list == model);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteLines(buffer, list, encoding, mark > 0);
    if (!IsUtf16(encoding)) // UTF-16 with half a unit at the end is read as Windows-1252
        check(buffer.data() == bytes);

    // Edits, chosen by the bits of the second byte.
    const TStringList before = list;
    const QStringList beforeModel = model;
    const bool inPlace = edits & 1;
    list.RewriteLines(
        0, list.size(), [](const QString &aLine) { return aLine.toUpper(); }, edits & 2, inPlace);
    for (QString &line : model)
        line = line.toUpper();
    check(list == model);
    if (!list.isEmpty()) {
        const qsizetype first = (edits >> 2) % list.size();
        const qsizetype count = list.size() - first;
        QStringList decoded;
        TDecodedRange range;
        list.Decode(first, count, decoded, range);
        QStringList result;
        for (qsizetype i = count - 1; i >= 0; --i) { // reversed, every other line twice
            result << decoded.at(i);
            if (i % 2 == 0)
                result << decoded.at(i) + QChar(0x00E9);
        }
        list.Splice(first, count, result, range);
        model = model.mid(0, first) + result;
        check(list == model);
        std::vector<qsizetype> order(size_t(list.size()));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = qsizetype(order.size() - 1 - i);
        list.Permute(0, order);
        std::reverse(model.begin(), model.end());
        check(list == model);
        std::vector<char> keep(size_t(list.size()));
        for (size_t i = 0; i < keep.size(); ++i)
            keep[i] = (i + edits) % 3 != 0;
        list.KeepLines(0, list.size(), keep);
        QStringList kept;
        for (qsizetype i = 0; i < model.size(); ++i) {
            if (keep[size_t(i)])
                kept << model.at(i);
        }
        model = kept;
        check(list == model);
        list.RewriteLines(
            0, list.size(), [](const QString &aLine) { return aLine.toLower(); }, false, inPlace);
        for (QString &line : model)
            line = line.toLower();
        check(list == model);
        list.DropDeadBlocks();
        check(list == model);
    }
    // The copy taken before the edits is untouched by them.
    check(before == beforeModel);
    return 0;
}
