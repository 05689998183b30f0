// Layer files ("E_<key>.xml"): read, then every chapter composed into a layer table.
#include "FuzzSupport.h"
#include "catalogue/LayerFileReader.h"
#include "catalogue/LayerXmlParser.h"

#include <QStringList>

// An input that loads is taken through the reader in stages. The chapter titles it reports are
// collected first, then serve as the keys for classifying each chapter and for composing them all
// together. A file that fails to load ends the run at once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    LayerFileReader reader;
    reader.setFolder(QString::fromStdString(fuzz::inputFolder()));
    if (!reader.load(fuzz::inputPath(data, size, ".xml")))
        return 0;
    QStringList chapters;
    // At most 32 chapters are taken, which bounds the later loops too.
    for (int i = 0; i < reader.chapterCount() && i < 32; ++i) {
        chapters << reader.chapterTitle(i);
        reader.firstLayerTitle(i);
    }
    bool paired = false, textOnly = false;
    for (const QString &chapter : chapters) {
        reader.classifyChapterByTitle(chapter, paired, textOnly);
        reader.classifyChapter(chapter, paired, textOnly);
    }
    reader.radioLayerIds();
    int count = 0;
    QStringList titles;
    reader.composeBase(count, titles);
    reader.compose(chapters, count, titles);
    return 0;
}
