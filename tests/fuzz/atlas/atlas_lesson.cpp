// Lesson files ("A_"/"G_" task files of an edition): read under both roots, scaled to a map
// image, every keyword taken and removed again.
#include "FuzzSupport.h"
#include "lessons/RivArurXmlParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::inputPath(data, size, ".xml");
    for (const char *root : {"lesson", "rivarur"}) {
        RivArurXmlParser parser;
        parser.setTargetSize(2560, 3100);
        if (!parser.load(path, QString::fromLatin1(root)))
            continue;
        parser.header();
        parser.layers();
        parser.keywordsInOrder();
        for (int i = 0; i < parser.keywordCount() && i < 64; ++i)
            parser.keywordAt(i);
        while (parser.keywordCount() > 0)
            parser.removeKeywordAt(0);
    }
    return 0;
}
