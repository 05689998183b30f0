// Map catalogues ("zr1_<edition>.xml") through the catalogue reader.
#include "FuzzSupport.h"
#include "catalogue/CatalogueTables.h"
#include "products/KartenParser.h"

namespace {
// Feeds the input straight to the catalogue reader; the using-declaration makes parseData callable
// from outside the class.
struct Reader : KartenParser
{
    using KartenParser::parseData;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::coreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A new reader for each input keeps one result out of the next.
    Reader reader;
    CatalogueContext context;
    context.productId = QStringLiteral("900100");
    // Both thumbnail folders are the per-process scratch folder, which is removed at exit.
    context.pageThumbnailFolder = QString::fromStdString(fuzz::inputFolder());
    context.thumbnailFolder = context.pageThumbnailFolder;
    reader.setContext(context);
    reader.parseData(QByteArray(reinterpret_cast<const char *>(data), int(size)), {}, true);
    reader.takeResult();
    return 0;
}
