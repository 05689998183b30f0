// bench_filehash <file> [rounds]: SHA-1 of a large file (the README's command makes one of
// 200 MB) through fileHash, as the download checks take it, against sha1sum reading the same
// file. The line ends with the ratio of the medians of CPU time.
#include "BenchTools.h"
#include "core/FileHelpers.h"

#include <QString>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_filehash <file> [rounds]\n");
        return 2;
    }
    const char *path = argv[1];
    const QString file = QString::fromLocal8Bit(path);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (fileHash(file, QCryptographicHash::Sha1).isEmpty()) {
        std::fprintf(stderr, "%s: cannot be read\n", path);
        return 1;
    }
    std::printf("%s: CPU time, medians of %d rounds after 1 warm-up round\n", path, rounds);
    const benchtools::SPairTimes t = benchtools::interleave(
        rounds, 1,
        [&] { return benchtools::timed([&] { fileHash(file, QCryptographicHash::Sha1); }); },
        [&] {
            return benchtools::childCpuSeconds({"sha1sum", path});
        });
    benchtools::report("fileHash, SHA-1", "sha1sum", t);
    return 0;
}
