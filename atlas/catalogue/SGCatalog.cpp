/*
 * Loads numbered subject groups from a topic file into owned entries, with a second map from line
 * position to group number.
 */
#include "catalogue/SGCatalog.h"

#include "catalogue/VZCatalog.h"

SGCatalog::SGCatalog() = default;
SGCatalog::~SGCatalog() = default;

void SGCatalog::clear()
{
    m_entries.clear();
    m_groups.clear();
    loaded = false;
}

// The catalogue keeps ownership; the next load or clear leaves the pointer dangling.
TopicEntry *SGCatalog::entry(int group) const
{
    const auto it = m_entries.find(group);
    return it == m_entries.end() ? nullptr : it->second.get();
}

void SGCatalog::load(const QString &givenPath)
{
    clear();
    if (givenPath.isEmpty())
        return;
    QString path = givenPath;
    if (m_language == QLatin1String("en"))
        path.replace(QLatin1String(".txt"), QLatin1String("_en.txt"));
    int p = 0;
    const bool opened = readTopicFile(path, [&](const TopicLine &line) {
        // Positions start at 1. A repeated number replaces its entry, yet both positions stay
        // mapped to it.
        ++p;
        auto entry = std::make_unique<TopicEntry>();
        entry->index = line.number;
        entry->name = line.name;
        entry->label = line.name;
        entry->icon = scaledTopicIcon(line.iconPath, m_scale);
        m_entries[line.number] = std::move(entry);
        m_groups[p] = line.number;
    });
    if (!opened)
        return;
    loaded = !m_entries.empty();
}
