// Version replies of the content server through their reader.
#include "FuzzSupport.h"
#include "ListReplies.h"
#include "products/VersionParser.h"

namespace {
// Makes parseReply callable from the harness, which wraps each input as the body of a reply and
// gives it to a new reader.
struct Reader : VersionParser
{
    using VersionParser::parseReply;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::coreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Reader reader;
    fuzz::BodyReply reply(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    reader.parseReply(&reply);
    return 0;
}
