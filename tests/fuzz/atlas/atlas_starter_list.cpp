// Starter lists of the content server through their reader; the kept copy goes to the input
// folder.
#include "FuzzSupport.h"
#include "ListReplies.h"
#include "products/StarterParser.h"

namespace {
struct Reader : StarterParser
{
    using StarterParser::parseReply;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::coreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    UpdateLists lists;
    QStringList links;
    Reader reader;
    reader.setTargets(&lists, &links);
    reader.produktId = QStringLiteral("500005");
    reader.setListFile(QString::fromStdString(fuzz::inputFolder() + "/starter.xml"));
    fuzz::BodyReply reply(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    reader.parseReply(&reply);
    return 0;
}
