/*
 * Turns a map's legend archive into lists of entries with their pictures. load reads the text
 * record, sends each line through readLine or readMeasureLine, fetches the picture named in the
 * first column and appends the entry to the list for its kind. updateFlags then works out from
 * neighbouring visible entries where headings and groups begin and end, with m_groupCode carrying
 * the current group from one classify call to the next. The reader owns the entries, so pointers
 * handed out die with the next successful load, clear or the reader itself.
 */
#include "catalogue/LegendeReader.h"

#include "catalogue/legendeSVGXmlParser.h"

#include <QDir>
#include <QFileInfo>

LegendeReader::LegendeReader() = default;

LegendeReader::~LegendeReader()
{
    clear();
}

// entriesLH holds the same pointers as entriesL and entriesH, so it is only emptied; deleting
// through it would free those entries twice.
void LegendeReader::clear()
{
    qDeleteAll(entriesL);
    qDeleteAll(entriesH);
    qDeleteAll(entriesG);
    qDeleteAll(entriesM);
    entriesL.clear();
    entriesH.clear();
    entriesG.clear();
    entriesLH.clear();
    entriesM.clear();
}

bool LegendeReader::load(const QString &archivePath, const QString &legendName)
{
    if (!m_archive.open(archivePath))
        return false;
    QByteArray bytes;
    if (!m_archive.readBytes(QStringLiteral("L_") + legendName + QStringLiteral(".txt"), bytes)) {
        m_archive.close();
        return false;
    }
    // The old entries go only now, once the new record has been read: a load that fails earlier
    // leaves the previous legend in place.
    m_groupCode.clear();
    clear();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The text after the last line end is no line of its own.
        if (i == lines.size() - 1 && line.isEmpty())
            break;
        PsdLayerInfoQt *entry = nullptr;
        QList<PsdLayerInfoQt *> *target = nullptr;
        if (line.contains(QLatin1String("_M"))) {
            entry = readMeasureLine(line);
            target = &entriesM;
        } else {
            QString kind;
            entry = readLine(line, legendName, kind);
            if (entry) {
                if (kind == QLatin1String("L")) {
                    target = &entriesL;
                } else if (kind == QLatin1String("H")) {
                    target = &entriesH;
                } else if (kind == QLatin1String("G")) {
                    target = &entriesG;
                    entry->isGraphic = true;
                } else {
                    // Any other kind letter is dropped here, and the entry with it, since no list
                    // would own it.
                    delete entry;
                    entry = nullptr;
                }
            }
        }
        if (!entry)
            continue;
        const QPixmap picture
            = m_archive.pixmap(entry->pictureName + QStringLiteral(".png"), QStringLiteral("png"));
        // An entry without a picture stays in the list and is only marked, so its text can still
        // be shown.
        if (picture.isNull())
            entry->pictureMissing = true;
        else
            entry->picture = picture;
        target->append(entry);
    }
    // The flags are worked out for each list by itself, before the lists are joined, so the first
    // hint is treated as a first entry and not as the successor of the last legend entry.
    updateFlags(&entriesL);
    updateFlags(&entriesH);
    updateFlags(&entriesG);
    entriesLH = entriesL + entriesH;
    if (!entriesH.isEmpty()) {
        if (!entriesL.isEmpty())
            entriesL.last()->lastBeforeH = true;
        // When hints follow legend entries, their first heading is no longer the top of the joined
        // list; without this its row would leave out the separator line above it.
        entriesH.first()->firstHeading = false;
    }
    m_archive.close();
    return true;
}

// The first column without the legend name must be a code and a kind. For legend "X1",
// "X1_010-020-000_L" leaves "010-020-000" and kind "L". A null result means the line gives no
// entry; kind may be set even then.
PsdLayerInfoQt *LegendeReader::readLine(
    const QString &line, const QString &legendName, QString &kind)
{
    if (line.contains(QLatin1String("0Size1")))
        return nullptr;
    const QStringList columns = line.split(QLatin1Char('\t'));
    if (columns.size() < 2)
        return nullptr;
    QString first = columns[0];
    first.remove(legendName + QLatin1Char('_'));
    const QStringList parts = first.split(QLatin1Char('_'));
    if (parts.size() != 2)
        return nullptr;
    kind = parts[1];

    if (kind == QLatin1String("G")) {
        if (columns[1].contains(QLatin1String("[Zeile_entfaellt]")))
            return nullptr;
        auto *entry = new PsdLayerInfoQt;
        entry->level0 = true;
        entry->text = cleanLegendeText(columns[1]);
        entry->pictureName = columns[0];
        // The position is optional: "12.5,40" gives x 12.5 and y 40, and without a third column x
        // and y keep their defaults.
        if (columns.size() == 3 && columns[2].contains(QLatin1Char(','))) {
            const QStringList xy = columns[2].split(QLatin1Char(','));
            if (xy.size() == 2) {
                entry->x = double(xy[0].toFloat());
                entry->y = double(xy[1].toFloat());
            }
        }
        return entry;
    }

    if (columns.size() != 3 || columns[2].contains(QLatin1String("[Zeile_entfaellt]")))
        return nullptr;
    QString name = legendName;
    name.remove(QLatin1String("L_"));
    // Removing the name and the underscores turns "X1_010-020-000_L" into "010-020-000L"; chop
    // then takes off the kind letter, leaving the three-part code classify expects.
    QString code = columns[0];
    code.remove(name);
    code.remove(QLatin1Char('_'));
    code.chop(1);
    auto *entry = new PsdLayerInfoQt;
    entry->code = code;
    if (!classify(entry)) {
        delete entry;
        return nullptr;
    }
    entry->text = cleanLegendeText(columns[2]);
    entry->pictureName = columns[0];
    // A column such as "3-7" becomes the layers "3" and "7".
    entry->layers = columns[1].split(QLatin1Char('-'));
    return entry;
}

PsdLayerInfoQt *LegendeReader::readMeasureLine(const QString &line) const
{
    const QStringList columns = line.split(QLatin1Char('\t'));
    auto *entry = new PsdLayerInfoQt;
    entry->level0 = true;
    if (columns.size() == 2) {
        entry->text = cleanLegendeText(columns[1]);
    } else if (columns.size() == 3) {
        entry->text = cleanLegendeText(columns[2]);
        entry->layers = columns[1].split(QLatin1Char('-'));
    }
    entry->pictureName = columns[0];
    return entry;
}

// The code's last two parts give the level: "010-000-000" is level 0, "010-020-000" level 1 and
// "010-020-030" level 2. A code without three parts is refused and changes nothing. The result
// also depends on m_groupCode, so entries must be passed in list order.
bool LegendeReader::classify(PsdLayerInfoQt *entry)
{
    if (!entry)
        return false;
    const QStringList parts = entry->code.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return false;
    const QString &b = parts[1];
    const QString &c = parts[2];
    const QString zero = QStringLiteral("000");
    if (b == zero && c == zero)
        entry->level0 = true;
    else if (c == zero)
        entry->level1 = true;
    else
        entry->level2 = true;
    if (m_groupCode.isEmpty())
        m_groupCode = b;
    // A middle part of "010" neither starts a group nor replaces the remembered one. Otherwise a
    // change starts a group: for 020, 020, 030 only the third entry does.
    if (b != QLatin1String("010")) {
        entry->groupStart = false;
        if (m_groupCode != b) {
            entry->groupStart = true;
            m_groupCode = b;
        }
    }
    return true;
}

// Hidden entries are skipped, so the flags hold only for the present visibility and need a new run
// when it changes.
void LegendeReader::updateFlags(QList<PsdLayerInfoQt *> *list)
{
    if (!list)
        return;
    // Forgetting the last group keeps the first visible entry from being compared with the end of
    // another list.
    m_groupCode.clear();
    PsdLayerInfoQt *previous = nullptr;
    for (PsdLayerInfoQt *entry : *list) {
        if (!entry->visible)
            continue;
        classify(entry);
        if (!previous) {
            if (entry->level0 || entry->level1)
                entry->firstHeading = true;
            else if (!entry->firstHeading)
                entry->groupEnd = entry->groupStart;
        } else {
            entry->firstHeading = false;
            // The line between groups belongs to the entry before the change. A level 0 entry is
            // left out because its row draws a line above itself.
            previous->groupEnd = entry->groupStart && !entry->level0;
        }
        previous = entry;
    }
}

QStringList LegendeReader::listFiles(
    const QStringList &nameFilters, const QString &folder, bool absolute)
{
    // An empty folder must stop here, as QDir would take it for the current directory.
    QStringList result;
    if (folder.isEmpty())
        return result;
    const QFileInfoList files = QDir(folder).entryInfoList(
        nameFilters, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Unsorted);
    // The short form drops only the last suffix, so "a.b.txt" gives "a.b". The order is whatever
    // the file system returns.
    for (const QFileInfo &info : files)
        result << (absolute ? info.absoluteFilePath() : info.completeBaseName());
    return result;
}
