/*
 * Turns a choice of chapters into the table of files, modes and colours that the compositor draws.
 * load reads a layer file and keeps three layer lists from it; compose then merges the base layers
 * with the chosen chapters by layer id and builds the table. The two classify methods tell map
 * chapters from label chapters. They share the m_codes cache, so clearCodes has to run before
 * changing to another file or to the other method.
 */
#include "catalogue/LayerFileReader.h"

#include <QDir>

bool isSafeLayerTitle(const QString &title)
{
    if (title.isEmpty() || title.contains(QLatin1String("..")))
        return false;
    for (const QChar c : title) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('/')
            || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

LayerFileReader::LayerFileReader()
{
    m_modes.insert(QStringLiteral("ADD"), 0);
    m_modes.insert(QStringLiteral("TEXT"), 1);
    m_modes.insert(QStringLiteral("SCHUMM"), 2);
    m_modes.insert(QStringLiteral("MULT"), 3);
}

LayerFileReader::~LayerFileReader() = default;

LayerXmlParser *LayerFileReader::parser()
{
    if (!m_parser)
        m_parser = std::make_unique<LayerXmlParser>();
    return m_parser.get();
}

// The path is remembered before reading, so a failed file is not tried again: a second call with
// the same path just returns false. An empty path leaves the loaded state untouched.
bool LayerFileReader::load(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (path == m_loadedPath)
        return m_loaded;
    m_loadedPath = path;
    m_loaded = false;
    if (!parser()->load(path, QStringLiteral("layers")))
        return false;
    m_allLayers = m_parser->chapterLayers(QStringLiteral("Alle"));
    m_blankMapLayers = m_parser->chapterLayers(QStringLiteral("Stumme Karte"));
    m_onlyInAllLayers = m_parser->layersOnlyInAll();
    m_loaded = true;
    return true;
}

void LayerFileReader::put(const LayerEntry &layer, QStringList &titles)
{
    m_composition.insert(layer.id.toInt(), layer);
    if (!layer.title.isEmpty())
        titles << layer.title;
}

// Returns a pointer into m_table, valid until a later compose replaces the table. When the result
// is null, count is left as it was and the previous table stays in place.
const LayerDefinition *LayerFileReader::compose(
    const QStringList &chosen, int &count, QStringList &titles)
{
    if (!m_loaded)
        return nullptr;
    m_composition.clear();
    titles.clear();
    const QList<LayerEntry> &base
        = m_blankMapLayers.isEmpty() ? m_onlyInAllLayers : m_blankMapLayers;
    for (const LayerEntry &layer : base)
        put(layer, titles);
    // Chosen layers go in after the base, so one with the same id replaces the base layer. The map
    // then yields them by rising id, whatever the order of the choice: ids 30, 10, 20 enter the
    // table as 10, 20, 30.
    for (const QString &title : chosen) {
        for (const LayerEntry &layer : m_parser->chapterLayers(title))
            put(layer, titles);
    }
    if (m_composition.isEmpty())
        return nullptr;

    std::vector<LayerDefinition> table;
    std::vector<QByteArray> paths;
    table.reserve(size_t(m_composition.size()));
    paths.reserve(size_t(m_composition.size()));
    for (const LayerEntry &layer : m_composition) {
        // A title that could leave the layer folder names no file; it gets an empty path,
        // which the compositor cannot open.
        const QString file = isSafeLayerTitle(layer.title)
            ? QDir::toNativeSeparators(m_folder + QDir::separator() + layer.title + ".idx")
            : QString();
        paths.push_back(file.toLocal8Bit());
        LayerDefinition def;
        def.mode = m_modes.value(layer.mode, 0);
        if (layer.hasColor) {
            const QStringList parts = layer.color.split(QLatin1Char(' '));
            // "255 128 0" fills the three channels; with another number of parts the colour stays
            // as constructed.
            if (parts.size() == 3) {
                for (int c = 0; c < 3; ++c)
                    def.colour[c] = static_cast<unsigned char>(parts[c].toInt() & 0xff);
            }
        }
        table.push_back(def);
    }
    m_tablePaths = std::move(paths);
    m_table = std::move(table);
    // The definitions hold bare pointers into m_tablePaths, so these are set only after both
    // vectors have reached their final place.
    for (size_t k = 0; k < m_table.size(); ++k)
        m_table[k].path = m_tablePaths[k].data();
    count = int(m_table.size());
    return m_table.data();
}

const LayerDefinition *LayerFileReader::composeBase(int &count, QStringList &titles)
{
    return compose(QStringList(), count, titles);
}

QString LayerFileReader::codeOf(const QString &title)
{
    return title.mid(20, 7);
}

// Works on seven characters from position 20 of the title. A code such as "01_K_02" is paired if
// "01_T_02" also occurs. A label code whose map code occurs yields false; without that map code
// the chapter is text only.
bool LayerFileReader::classifyChapter(const QString &firstTitle, bool &paired, bool &textOnly)
{
    paired = false;
    textOnly = false;
    if (m_codes.isEmpty()) {
        const int n = chapterCount();
        for (int i = 0; i < n; ++i) {
            const QString code = codeOf(firstLayerTitle(i));
            if (!m_codes.contains(code))
                m_codes << code;
        }
    }
    QString code = codeOf(firstTitle);
    if (!code.contains(QLatin1String("_T_"))) {
        const QString twin = code.replace(QLatin1String("_K_"), QLatin1String("_T_"));
        paired = m_codes.contains(twin);
        return true;
    }
    const QString twin = code.replace(QLatin1String("_T_"), QLatin1String("_K_"));
    if (m_codes.contains(twin))
        return false;
    textOnly = true;
    return true;
}

// With "Seen" and "Seen Beschriftung" present, "Seen" is paired. For "Seen Beschriftung", two
// titles contain "Seen" and one equals it, so the result is false; standing alone it would be text
// only.
bool LayerFileReader::classifyChapterByTitle(const QString &title, bool &paired, bool &textOnly)
{
    paired = false;
    textOnly = false;
    if (m_codes.isEmpty()) {
        const int n = chapterCount();
        for (int i = 0; i < n; ++i)
            m_codes << chapterTitle(i);
    }
    const QString suffix = QStringLiteral(" Beschriftung");
    if (!title.contains(QLatin1String("Beschriftung"))) {
        const QString text = title + suffix;
        int found = 0;
        for (const QString &t : m_codes)
            found += t.contains(text) ? 1 : 0;
        paired = found == 1;
        return true;
    }
    QString name = title;
    name.remove(suffix);
    int found = 0;
    bool equal = false;
    for (const QString &t : m_codes) {
        if (t.contains(name)) {
            ++found;
            equal = equal || t == name;
        }
    }
    if (found == 1 || !equal) {
        textOnly = true;
        return true;
    }
    return false;
}

QList<int> LayerFileReader::radioLayerIds() const
{
    QList<int> ids;
    for (const LayerEntry &layer : m_allLayers) {
        if (layer.kind == QLatin1String("R"))
            ids << layer.id.toInt();
    }
    return ids;
}
