// The aerial provider's attribution file: areas, schemes and the texts for points of the
// view, including points on and just beside the rectangles read from the input.
#include "FuzzSupport.h"
#include "gl/CTileAttribution.h"
#include "util/XmlReaderTree.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SXmlReaderNode *tree = LoadXmlReaderTree(fuzz::inputFile(data, size, ".xml"));
    if (!tree)
        return 0;
    CTileAttribution attribution;
    attribution.Parse(tree);
    FreeXmlReaderTree(tree);
    std::vector<std::string> texts;
    const double fixed[][2] = {{0, 0}, {8.5, 50.1}, {-180, -90}, {180, 90}, {NAN, NAN}};
    for (const auto &p : fixed)
        for (const CTileAttribution::SScheme &s : attribution.mSchemes)
            attribution.GetTexts(10, p[0], p[1], texts, s.mName);
    for (const CTileAttribution::SArea &area : attribution.mAreas)
        for (const CTileAttribution::SRect &r : area.mRects) {
            attribution.GetTexts(0, r.mLeft, r.mTop, texts, "normal");
            attribution.GetTexts(0, r.mRight + 1e-9, r.mBottom, texts, "normal");
        }
    size_t total = 0;
    for (const std::string &t : texts)
        total += t.size();
    fuzz::touch(&total, sizeof total);
    return 0;
}
