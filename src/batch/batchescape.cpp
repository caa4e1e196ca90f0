// Escaping the control characters of a text echoed to a terminal.
#include "batch/batchescape.h"

QString EscapeControls(QStringView aText)
{
    QString escaped;
    escaped.reserve(aText.size());
    for (qsizetype i = 0; i < aText.size(); ++i) {
        const QChar c = aText[i];
        const char16_t code = c.unicode();
        // A byte of a file name that is not UTF-8 (DecodeFileName) shows as that byte.
        if (code >= 0xDC80 && code <= 0xDCFF && !(i > 0 && aText[i - 1].isHighSurrogate())) {
            escaped += QLatin1String("\\x") +
                       QString::number(code & 0xFF, 16).rightJustified(2, u'0').toUpper();
            continue;
        }
        if (code >= 0x20 && code != 0x7F && (code < 0x80 || code > 0x9F)) {
            escaped += c;
            continue;
        }
        switch (code) {
        case u'\t':
            escaped += QLatin1String("\\t");
            break;
        case u'\n':
            escaped += QLatin1String("\\n");
            break;
        case u'\r':
            escaped += QLatin1String("\\r");
            break;
        case 0x1B:
            escaped += QLatin1String("\\e");
            break;
        default:
            escaped += QLatin1String("\\x") +
                       QString::number(uint(code), 16).rightJustified(2, u'0').toUpper();
        }
    }
    return escaped;
}
