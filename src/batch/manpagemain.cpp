// strandloom-batch-manpage FILE: writes the manual page of strandloom-batch to FILE (the build
// runs it; the page is installed with the programs).
#include "batch/batchmanpage.h"

#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: strandloom-batch-manpage FILE\n");
        return 2;
    }
    QFile file(QFile::decodeName(argv[1]));
    const QByteArray page = BatchManPage().toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(page) != page.size() ||
        !file.flush()) {
        std::fprintf(stderr, "strandloom-batch-manpage: %s: %s\n", argv[1],
                     qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
