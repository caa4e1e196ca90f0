// The encoding names of --encoding and --out-encoding.
#include "batch/batchencodings.h"

#include <QStringList>

namespace {

struct NamedEncoding {
    const char *name;
    TFileEncoding encoding;
};
// Parsing and the names message both walk this table in this order; "utf-8" yields Utf8NoBom, so
// naming it never implies a byte-order mark.
constexpr NamedEncoding kEncodings[] = {{"utf-8", TFileEncoding::Utf8NoBom},
                                        {"windows-1252", TFileEncoding::Ansi},
                                        {"utf-16le", TFileEncoding::Utf16LE},
                                        {"utf-16be", TFileEncoding::Utf16BE}};

} // namespace

// The first entry equal to aName, ignoring case, wins; on false, aEncoding is left as it was.
bool ParseBatchEncoding(const QString &aName, TFileEncoding &aEncoding)
{
    for (const NamedEncoding &named : kEncodings) {
        if (aName.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) {
            aEncoding = named.encoding;
            return true;
        }
    }
    return false;
}

// With the table above this gives "utf-8, windows-1252, utf-16le, utf-16be".
QString BatchEncodingNames()
{
    QStringList names;
    for (const NamedEncoding &named : kEncodings)
        names << QLatin1String(named.name);
    return names.join(QLatin1String(", "));
}
