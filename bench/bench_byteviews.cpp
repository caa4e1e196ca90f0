// What the runner's reading and writing would cost if a document held its lines as views of the
// file's UTF-8 bytes instead of UTF-16 strings: a measure for that decision, not a part of the
// program. Maps the file, cuts it into lines (one view each: start and length), runs one of
// three line-order jobs on the views, and writes the kept lines to standard output in 1 MB
// blocks. Prints the time of each phase and the peak resident size to standard error.
//
//   build/bench/bench_byteviews identity|reverse|squeeze FILE | cat > /dev/null
//
// Compare with `strandloom-batch --in FILE identity|reverse|squeeze true` and with cat, tac
// and uniq on the same file (bench/compare's data sets: BENCH_DATA=DIR keeps them).
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Line {
    const char *text;
    size_t size;
};

double msSince(std::chrono::steady_clock::time_point aStart)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - aStart)
        .count();
}

bool writeAll(const char *aData, size_t aSize)
{
    while (aSize > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, aData, aSize);
        if (n < 0)
            return false;
        aData += n;
        aSize -= size_t(n);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_byteviews identity|reverse|squeeze FILE\n");
        return 2;
    }
    const std::string job = argv[1];
    const int fd = ::open(argv[2], O_RDONLY);
    struct stat status;
    if (fd < 0 || ::fstat(fd, &status) != 0 || status.st_size == 0) {
        std::perror(argv[2]);
        return 1;
    }
    const size_t size = size_t(status.st_size);
    auto start = std::chrono::steady_clock::now();
    const char *data = static_cast<const char *>(
        ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0));
    if (data == MAP_FAILED) {
        std::perror("mmap");
        return 1;
    }
    std::vector<Line> lines;
    lines.reserve(size / 48);
    for (const char *at = data, *end = data + size; at < end;) {
        const char *lf = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
        const char *stop = lf ? lf : end;
        lines.push_back({at, size_t(stop - at)});
        at = stop + 1;
    }
    const double readMs = msSince(start);

    start = std::chrono::steady_clock::now();
    if (job == "reverse") {
        std::reverse(lines.begin(), lines.end());
    } else if (job == "squeeze") {
        size_t kept = lines.empty() ? 0 : 1;
        for (size_t i = 1; i < lines.size(); ++i) {
            const Line &before = lines[kept - 1];
            if (lines[i].size != before.size ||
                std::memcmp(lines[i].text, before.text, lines[i].size) != 0)
                lines[kept++] = lines[i];
        }
        lines.resize(kept);
    } else if (job != "identity") {
        std::fprintf(stderr, "unknown job %s\n", job.c_str());
        return 2;
    }
    const double operationMs = msSince(start);

    start = std::chrono::steady_clock::now();
    // As the runner does: a larger pipe wakes its reader less often.
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
    std::vector<char> block(1 << 20);
    size_t filled = 0;
    for (const Line &line : lines) {
        if (filled + line.size + 1 > block.size()) {
            if (!writeAll(block.data(), filled))
                return 1;
            filled = 0;
            if (line.size + 1 > block.size())
                block.resize(line.size + 1);
        }
        std::memcpy(block.data() + filled, line.text, line.size);
        filled += line.size;
        block[filled++] = '\n';
    }
    if (!writeAll(block.data(), filled))
        return 1;
    const double writeMs = msSince(start);

    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "read %.0f ms, operation %.0f ms, write %.0f ms, peak %.1fx the file\n",
                 readMs, operationMs, writeMs, double(usage.ru_maxrss) * 1024 / double(size));
    return 0;
}
