// bench_md5 <file> [rounds]: MD5 of a large file (the README's command makes one of 200 MB)
// through CMd5::UpdateFromFile, and through CMd5::Update over the file's bytes already in
// memory, each against md5sum reading the file. Our passes run in child processes of their
// own like md5sum, so the peak memory printed is the pass's own. Lines end with the ratio of
// the medians of CPU time.
#include "BenchTools.h"
#include "util/CMd5.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string digestOfFile(const char *path)
{
    CMd5 md5;
    md5.Init();
    if (!md5.UpdateFromFile(path))
        return std::string();
    md5.Final();
    return md5.HexDigest();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_md5 <file> [rounds]\n");
        return 2;
    }
    const char *path = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (digestOfFile(path).empty()) {
        std::fprintf(stderr, "%s: cannot be read\n", path);
        return 1;
    }
    std::printf("%s: CPU time, medians of %d rounds after 1 warm-up round\n", path, rounds);
    auto md5sum = [&] { return benchtools::childCpuSeconds({"md5sum", path}); };

    double peak = 0;
    int runs = 0;
    const benchtools::SPairTimes file = benchtools::interleave(
        rounds, 1,
        [&] {
            const benchtools::SChildPass pass = benchtools::inChild([&] { digestOfFile(path); });
            if (runs++ > 0)
                peak = std::max(peak, pass.peakMiB);
            return pass.cpu;
        },
        md5sum);
    std::printf("CMd5::UpdateFromFile: peak memory %.0f MiB\n", peak);
    benchtools::report("CMd5::UpdateFromFile", "md5sum", file);

    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes(
        (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const benchtools::SPairTimes loop = benchtools::interleave(
        rounds, 1,
        [&] {
            return benchtools::timed([&] {
                CMd5 md5;
                md5.Init();
                md5.Update(bytes.data(), bytes.size());
                md5.Final();
            });
        },
        md5sum);
    benchtools::report("CMd5::Update, bytes in memory", "md5sum", loop);
    return 0;
}
