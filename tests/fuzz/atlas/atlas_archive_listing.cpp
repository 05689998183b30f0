// The unpack program's technical listing of a downloaded archive ("7za l -slt"), which
// decides whether the archive may be unpacked.
#include "FuzzSupport.h"
#include "products/Unzipper.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Unzipper::entriesAreSafe(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
