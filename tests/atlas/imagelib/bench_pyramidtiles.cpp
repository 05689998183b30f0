// bench_pyramidtiles [--rounds N] <index.idx>...: reads every tile of every level through
// IdxReadTile and, as the anchor, decodes the same tile bytes held in memory directly with
// libjpeg, libwebp or a plain TGA decoder (RawTileDecode.h), each tile into a new block as
// IdxReadTile does.
// The pyramids are grouped by tile type; one line per type ends with the ratio of the medians.
#include "BenchTools.h"
#include "RawTileDecode.h"
#include "imagelib/CDataRect.h"
#include "imagelib/ImagePyramid.h"

#include <QtEndian>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

struct STile
{
    int x, y, level;
    const unsigned char *bytes;
    size_t length;
};

struct SPyramid
{
    std::string index;
    std::vector<unsigned char> idx, dat;
    std::vector<STile> tiles;
};

std::vector<unsigned char> readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(
        (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool loadPyramid(const std::string &index, SPyramid &p)
{
    p.index = index;
    p.idx = readAll(index);
    p.dat = readAll(index.substr(0, index.rfind('.')) + ".dat");
    if (p.idx.size() < 96)
        return false;
    const int32_t levels = qFromLittleEndian<int32_t>(&p.idx[12]);
    const size_t table = 96 + 12 * size_t(levels);
    for (int32_t level = 0; level < levels; ++level) {
        const unsigned char *lv = &p.idx[96 + 12 * size_t(level)];
        const int32_t first = qFromLittleEndian<int32_t>(lv);
        const int32_t cols = qFromLittleEndian<int32_t>(lv + 4);
        const int32_t rows = qFromLittleEndian<int32_t>(lv + 8);
        for (int32_t i = 0; i < cols * rows; ++i) {
            const unsigned char *rec = &p.idx[table + 8 * size_t(first + i)];
            const int32_t offset = qFromLittleEndian<int32_t>(rec);
            const int32_t length = qFromLittleEndian<int32_t>(rec + 4);
            if (offset < 0 || length <= 0 || size_t(offset) + size_t(length) > p.dat.size())
                return false;
            p.tiles.push_back({i % cols, i / cols, level, p.dat.data() + offset, size_t(length)});
        }
    }
    return !p.tiles.empty();
}

double passOurs(const std::vector<SPyramid> &pyramids)
{
    return benchtools::timed([&] {
        for (const SPyramid &p : pyramids) {
            for (const STile &t : p.tiles) {
                CDataRect tile;
                if (IdxReadTile(p.index.c_str(), &tile, t.x, t.y, t.level) != 0) {
                    std::fprintf(stderr, "%s: tile %d,%d of level %d failed\n", p.index.c_str(),
                        t.x, t.y, t.level);
                    std::exit(1);
                }
                delete[] tile.data;
            }
        }
    });
}

double passRaw(const std::vector<SPyramid> &pyramids, const std::string &tag)
{
    return benchtools::timed([&] {
        for (const SPyramid &p : pyramids) {
            for (const STile &t : p.tiles) {
                RawTileDecode::SRawTile tile;
                const bool ok = tag == "JIDX" ? RawTileDecode::jpeg(t.bytes, t.length, tile)
                    : tag == "WEBP"           ? RawTileDecode::webp(t.bytes, t.length, tile)
                                              : RawTileDecode::tga(t.bytes, t.length, tile);
                if (!ok) {
                    std::fprintf(stderr, "%s: direct decode of a tile failed\n", p.index.c_str());
                    std::exit(1);
                }
                delete[] tile.data;
            }
        }
    });
}

} // namespace

int main(int argc, char **argv)
{
    int rounds = 5;
    std::map<std::string, std::vector<SPyramid>> byTag;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, atoi(argv[++i]));
            continue;
        }
        SPyramid p;
        if (!loadPyramid(arg, p)) {
            std::cerr << arg << ": not a readable pyramid\n";
            return 1;
        }
        const std::string tag(reinterpret_cast<const char *>(p.idx.data()), 4);
        if (tag != "JIDX" && tag != "WEBP" && tag != "TG32") {
            std::cerr << arg << ": no decoder for tag " << tag << "\n";
            return 1;
        }
        byTag[tag].push_back(std::move(p));
    }
    if (byTag.empty()) {
        std::cerr << "usage: bench_pyramidtiles [--rounds N] <index.idx>...\n";
        return 2;
    }
    std::printf(
        "CPU time per pass over all tiles; medians of %d rounds after 2 warm-up rounds\n", rounds);
    for (const auto &group : byTag) {
        size_t tiles = 0;
        for (const SPyramid &p : group.second)
            tiles += p.tiles.size();
        const benchtools::SPairTimes t = benchtools::interleave(
            rounds, 2, [&] { return passOurs(group.second); },
            [&] { return passRaw(group.second, group.first); });
        const std::string name = group.first + ": IdxReadTile, " + std::to_string(tiles)
            + " tiles of " + std::to_string(group.second.size()) + " pyramids";
        benchtools::report(name, "direct decode", t);
    }
    return 0;
}
