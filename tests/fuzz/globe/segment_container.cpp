// Segment containers (".scont"): header, index of offset/size pairs and segment data. The
// input is the container; the bits value and a few entries are looked up and copied out.
#include "FuzzSupport.h"
#include "server/CSegmentContainer.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Bytes in(data, size);
    const int bits = 1 + in.take<uint8_t>() % CSegmentContainer::kMaxBits;
    const int xs = in.take<uint8_t>();
    const int ys = in.take<uint8_t>();
    const size_t skip = size < 3 ? size : 3;
    const std::string folder = fuzz::inputFolder();
    const std::string path = CSegmentContainer::ContainerPath(folder.c_str(), bits, 1, 5, xs, ys);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data + skip), std::streamsize(size - skip));
    }
    uint32_t offset = 0, length = 0;
    CSegmentContainer::GetSegmentIndex(path, bits, xs, ys, &offset, &length);
    const std::string output = folder + "/segment.out";
    CSegmentContainer::GetSegment(output.c_str(), folder.c_str(), bits, 1, 5, xs, ys);
    std::remove(output.c_str());
    std::remove(path.c_str());
    return 0;
}
