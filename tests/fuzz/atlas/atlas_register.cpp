// A downloaded register database ("zr1_<product id>.db") as the register search reads it:
// opened read only, the substitutions and the ranked query run over it, the rows read and the
// hit outlines parsed.
#include "FuzzSupport.h"
#include "catalogue/MapObjectInfo.h"
#include "catalogue/ZRMapSuche.h"
#include "search/RegisterSearch.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::guiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::inputPath(data, size, ".db");
    RegisterSearch search;
    // Crafted registers that never end a statement must not cost seconds each.
    search.limits().statementMs = 250;
    if (!search.open(path))
        return 0;
    search.tables();
    for (const char *text : {"München", "ST. MARTIN", "m"}) {
        const SearchResults *results = search.search(QString::fromUtf8(text), {}, false);
        if (!results)
            continue;
        for (const QList<SearchHit> &hits : *results) {
            for (const SearchHit &hit : hits) {
                const MapObjectInfo info
                    = mapObjectInfoOf(&search, {hit.mapId, hit.code, hit.name, hit.polygon});
                fuzz::touch(info.name.constData(), size_t(info.name.size()) * sizeof(QChar));
            }
        }
    }
    search.closeDatabase();
    return 0;
}
