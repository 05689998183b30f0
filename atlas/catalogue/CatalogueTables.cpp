/*
 * Turns raw catalogue fields into what the program shows and opens: file paths for each map,
 * joined titles, plain text and lists in page order. The functions keep no state between calls;
 * resolveMapPaths changes the tables it is given, the others return new values.
 */
#include "catalogue/CatalogueTables.h"

#include <QDir>
#include <QTextDocument>

#include <algorithm>

void resolveMapPaths(CatalogueTables &tables, const QString &materialFolder)
{
    for (auto &item : tables.entries) {
        MapEntry &entry = *item.second;
        entry.id = entry.key;
        // The "default" entry gets its id above but none of the fields below.
        if (entry.key == QLatin1String("default"))
            continue;
        entry.chapter = entry.mainTopic;
        entry.subchapter = entry.subTopic;
        entry.folder = entry.key + QDir::separator();
        entry.title = entry.displayTitle;
        entry.page = entry.pageText;
        entry.idxPath = mapFilePath(materialFolder, entry.key, PyramidIndexPath);
        entry.iniPath = mapFilePath(materialFolder, entry.key, MapInfoPath);
        entry.layerFilePath = mapFilePath(materialFolder, entry.key, LayerFilePath);
        entry.legendArchivePath = mapFilePath(materialFolder, entry.key, LegendArchivePath);
        entry.lessonsFolder = mapFilePath(materialFolder, entry.key, LessonsFolderPath);
    }
}

QString joinMapTitle(const QString &titel, const QString &untertitel, const QString &variante)
{
    // "A", "B", "C" give "A - B | C"; without the first part "B | C"; with the variant alone "C",
    // without the bar.
    QString result;
    if (!titel.isEmpty()) {
        result = titel;
        if (!untertitel.isEmpty())
            result += QLatin1String(" - ") + untertitel;
    } else if (!untertitel.isEmpty()) {
        result = untertitel;
    } else {
        return variante;
    }
    if (!variante.isEmpty())
        result += QLatin1String(" | ") + variante;
    return result;
}

namespace {

bool isPlainCatalogueText(const QString &text)
{
    // Text that HTML reading would leave unchanged: no markup, no entities, no whitespace
    // that would be collapsed or trimmed.
    if (text.isEmpty())
        return true;
    if (text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' '))
        return false;
    // Starts as a null character, so the first character never counts as a second blank.
    QChar previous;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Unicode spaces (no-break, thin, ideographic and the like) read as a blank in HTML,
        // noncharacters are dropped there.
        if (u == '<' || u == '&' || u == '>' || u < 0x20 || (c.isSpace() && u != ' ')
            || c.isNonCharacter())
            return false;
        if (u == ' ' && previous == QLatin1Char(' '))
            return false;
        previous = c;
    }
    return true;
}

} // namespace

QString fixCatalogueText(const QString &text)
{
    QString fixed = text;
    fixed.replace(QLatin1String("&#150;"), QLatin1String("-"));
    // Done before the HTML is read, because plain text would lose the tag and keep an ordinary 2.
    // "CO<sub>2</sub>" becomes "CO&#8322;", whose "&" fails the plain test, so the document below
    // decodes it.
    fixed.replace(QLatin1String("<sub>2</sub>"), QLatin1String("&#8322;"));
    // Spares building a document for text that would come out the same.
    if (isPlainCatalogueText(fixed))
        return fixed;
    QTextDocument document;
    document.setHtml(fixed);
    return document.toPlainText();
}

QStringList sortByPagePart(const QStringList &keys)
{
    QStringList sorted = keys;
    // Keys with an equal page part keep the order they came in.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const QString &a, const QString &b) { return pagePartSortKey(a) < pagePartSortKey(b); });
    return sorted;
}
