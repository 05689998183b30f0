// Inputs for readers of two files (an index and its data file): the first two bytes of the
// input give the length of the index part (little-endian), the rest is the data file.
#pragma once

#include "FuzzSupport.h"

#include <cstdio>
#include <string>

namespace fuzz {

struct SIndexAndData
{
    std::string indexPath; // <folder>/input.idx
    std::string dataPath; // <folder>/input.dat
};

inline SIndexAndData writeIndexAndData(const uint8_t *data, size_t size)
{
    size_t indexLength = 0;
    if (size >= 2) {
        indexLength = size_t(data[0]) | size_t(data[1]) << 8;
        data += 2;
        size -= 2;
    } else {
        size = 0;
    }
    if (indexLength > size)
        indexLength = size;
    SIndexAndData files;
    files.indexPath = inputFile(data, indexLength, ".idx");
    files.dataPath = inputFile(data + indexLength, size - indexLength, ".dat");
    return files;
}

} // namespace fuzz
