/*
 * Turns a layer file into the rows of the layer page and a layer choice into the table the reader
 * composes. Building rows and composing are separate paths: each points the shared reader at the
 * file's folder and loads the file again, so neither needs the other to run first. Rows are heap
 * objects held by this class and replaced on each build; the composed table comes from the reader,
 * and the legend keys are refreshed as a by-product of composing.
 */
#include "catalogue/Ebenen.h"

#include <QFileInfo>

namespace {
const QString Beschriftung = QStringLiteral(" Beschriftung");
}

// A part the row does not have is silently ignored, so callers may set both parts on any row. The
// test reads paired and textOnly, which therefore have to be filled in before the first call.
void LayerState::setState(const QString &part, bool on)
{
    if (part == QLatin1String("K")) {
        if (!textOnly)
            mapChecked = on;
    } else if (part == QLatin1String("T")) {
        if (paired || textOnly)
            textChecked = on;
    }
}

bool LayerState::state(const QString &part) const
{
    if (part == QLatin1String("K"))
        return textOnly ? false : mapChecked;
    if (part == QLatin1String("T"))
        return (paired || textOnly) && textChecked;
    return false;
}

Ebenen::Ebenen()
    : m_reader(std::make_unique<LayerFileReader>())
{
}

Ebenen::~Ebenen()
{
    clearRows();
}

bool Ebenen::hasSelection(const QStringList &list) const
{
    // Order counts in the comparison, and an empty stored selection matches nothing, not even an
    // empty list.
    return !m_selection.isEmpty() && m_selection == list;
}

void Ebenen::clearRows()
{
    qDeleteAll(m_rows);
    m_rows.clear();
}

// Rows from an earlier call are deleted first, even when this one returns null, so pointers kept
// to them dangle. A file that exists but does not load gives an empty list, not null.
QList<LayerState *> *Ebenen::buildRows(const QString &path, const QStringList &chosen)
{
    clearRows();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return nullptr;
    m_reader->setFolder(info.absolutePath());
    bool radioChosen = false;
    if (m_reader->load(info.absoluteFilePath())) {
        m_reader->clearCodes();
        const QStringList radios = m_reader->radioChapters();
        const int n = m_reader->chapterCount();
        for (int i = 0; i < n; ++i) {
            const QString title = m_reader->chapterTitle(i);
            if (title == QLatin1String("Alle") || title == QLatin1String("Stumme Karte"))
                continue;
            bool paired = false;
            bool textOnly = false;
            // Refused chapters get no row, so a row's index can differ from its chapter number.
            if (!m_reader->classifyChapter(m_reader->firstLayerTitle(i), paired, textOnly))
                continue;
            auto *row = new LayerState;
            row->paired = paired;
            row->textOnly = textOnly;
            row->name = title;
            row->name.remove(Beschriftung);
            row->setState(QStringLiteral("K"), true);
            row->setState(QStringLiteral("T"), true);
            const bool isRadio = radios.contains(title);
            if (chosen.isEmpty()) {
                if (isRadio) {
                    row->radio = true;
                    row->setState(QStringLiteral("K"), false);
                    row->setState(QStringLiteral("T"), false);
                }
            } else {
                if (isRadio) {
                    row->radio = true;
                    radioChosen = true;
                }
                if (!chosen.contains(row->name))
                    row->setState(QStringLiteral("K"), false);
                // The text of a paired row is chosen by the title plus suffix; a text-only chapter
                // is matched by its own full title.
                if (row->paired)
                    row->setState(QStringLiteral("T"), chosen.contains(title + Beschriftung));
                else if (row->textOnly)
                    row->setState(QStringLiteral("T"), chosen.contains(title));
            }
            m_rows << row;
        }
    }
    if (m_entryLayers) {
        for (LayerState *row : m_rows) {
            if (row->hasParts())
                row->textInEntryLayers = m_entryLayers->contains(row->name + Beschriftung);
            if (!row->textOnly)
                row->mapInEntryLayers = m_entryLayers->contains(row->name);
        }
    }
    // Scanning backwards finds the last radio row in file order. It is switched on only when no
    // choice was given; a stored choice stays as it was set above.
    for (int i = m_rows.size() - 1; i >= 0; --i) {
        LayerState *row = m_rows[i];
        if (!row->radio)
            continue;
        row->lastRadio = true;
        if (!radioChosen) {
            row->setState(QStringLiteral("K"), true);
            row->setState(QStringLiteral("T"), true);
        }
        break;
    }
    return &m_rows;
}

// A null choice means the base composition. On failure count and the previous legend keys are left
// untouched.
const LayerDefinition *Ebenen::loadAndCompose(
    const QStringList *chosen, const QString &path, int &count)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return nullptr;
    m_reader->setFolder(info.absolutePath());
    if (!m_reader->load(info.absoluteFilePath()))
        return nullptr;
    QStringList titles;
    if (chosen)
        m_reader->compose(*chosen, count, titles);
    else
        m_reader->composeBase(count, titles);
    m_legendKeys = legendKeysOf(titles);
    return m_reader->table();
}

const LayerDefinition *Ebenen::loadLayerFile(
    const QStringList &chosen, const QString &path, int &count)
{
    return loadAndCompose(&chosen, path, count);
}

const LayerDefinition *Ebenen::loadLayerFileBase(const QString &path, int &count)
{
    return loadAndCompose(nullptr, path, count);
}

QStringList Ebenen::legendKeysOf(const QStringList &titles)
{
    QStringList keys;
    for (const QString &title : titles) {
        const QStringList parts = title.split(QLatin1Char('_'));
        // Fields count from 0, so "a_b_c_d_e_f_g_h_i" gives "f_g"; titles with fewer than nine
        // fields are skipped.
        if (parts.size() >= 9)
            keys << parts[5] + QLatin1Char('_') + parts[6];
    }
    return keys;
}
