// bench_szeneheader [views] [rounds]: the header of a wide scene document (default 300,000
// views, about 25 MB) as the scenes page reads it, title, edition and map ids in one pass,
// against a plain QDomDocument::setContent of the same bytes as the anchor. Each pass runs in
// a child process, so the peaks of memory are its own.
#include "BenchTools.h"
#include "catalogue/SzeneDocument.h"

#include <QByteArray>
#include <QDomDocument>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const int views = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QByteArray document = "<?xml version=\"1.0\" ?>\n<zr produkt=\"900100\"><scene>"
                          "<titel>Breit</titel><manager id=\"map\" layout=\"normal\">";
    for (int i = 0; i < views; ++i)
        document += "<view active=\"0\" id=\"0\"><mapInfo mapId=\"900100_020_01_01\"/></view>";
    document += "</manager></scene></zr>\n";
    SzeneHeader header;
    if (!readSzeneHeader(document, &header) || header.mapIds.size() != views) {
        std::fprintf(stderr, "the generated document does not read\n");
        return 1;
    }
    std::printf("%d views, %.1f MB: CPU time, medians of %d rounds after 1 warm-up round\n", views,
        document.size() / 1e6, rounds);
    const benchtools::SChildTimes t = benchtools::interleaveInChildren(
        rounds, 1,
        [&] {
            SzeneHeader read;
            readSzeneHeader(document, &read);
        },
        [&] {
            QDomDocument dom;
            dom.setContent(document, false);
        });
    benchtools::reportWithPeaks("scene header, one pass", "QDomDocument::setContent", t);
    return 0;
}
