/*
 * Searches the texts of the loaded catalogue tables and writes the hits into the result table lent
 * through results. Titles, subtopics and keywords are compared one by one in search, while subject
 * groups go through searchTopics, which first collects matching groups and subgroups and then
 * expands them to map keys. The comparisons all pass through matches, and the tables themselves
 * are only read.
 */
#include "catalogue/ZRMapSuche.h"

#include "catalogue/CatalogueTables.h"

namespace {

SearchHit hit(const QString &key, const QString &name)
{
    SearchHit h;
    h.mapId = key;
    h.registerId = key;
    h.name = name;
    return h;
}

} // namespace

ZRMapSuche::ZRMapSuche(const CatalogueTables *tables)
    : m_tables(tables)
{
}

// Only the stored text is folded here; text must already be in folded form when fold is set, or
// spellings that the fold changes are not found.
bool ZRMapSuche::matches(const QString &stored, const QString &text) const
{
    return (fold ? fold(stored) : stored).contains(text, Qt::CaseInsensitive);
}

void ZRMapSuche::search(int kind, const QString &text, const QStringList &restriction)
{
    Q_UNUSED(restriction)
    if (!results || kind < 4 || kind > 7)
        return;
    QList<SearchHit> hits;
    switch (kind) {
    case 4:
    case 5:
        for (const auto &item : m_tables->entries) {
            const MapEntry &entry = *item.second;
            const QString &stored = kind == 4 ? entry.displayTitle : entry.subTopic;
            if (matches(stored, text))
                hits << hit(entry.key, stored);
        }
        break;
    case 6: hits = searchTopics(text); break;
    case 7:
        for (auto it = m_tables->keywords.constBegin(); it != m_tables->keywords.constEnd(); ++it) {
            for (const QString &keyword : it.value()) {
                if (matches(keyword, text))
                    hits << hit(it.key(), keyword);
            }
        }
        break;
    }
    // insert replaces the hits an earlier search left for this kind, also when the new list is
    // empty, so old hits do not linger.
    results->insert(kind, hits);
}

QList<SearchHit> ZRMapSuche::searchTopics(const QString &text) const
{
    const CatalogueTables &t = *m_tables;
    // Groups matched by their own name: the first group of that name, once per matching name.
    QList<int> groups;
    for (auto it = t.sgGroupNames.constBegin(); it != t.sgGroupNames.constEnd(); ++it) {
        if (!matches(it.value(), text))
            continue;
        groups << t.sgGroupNames.key(it.value());
    }
    const int wholeGroup = -1;
    QList<QPair<int, int>> pairs;
    for (int g : groups)
        pairs << qMakePair(g, wholeGroup);
    for (auto it = t.sgSubgroupNames.constBegin(); it != t.sgSubgroupNames.constEnd(); ++it) {
        const QStringList &names = it.value();
        for (int j = 0; j < names.size(); ++j) {
            if (!matches(names[j], text))
                continue;
            // A group already taken whole is skipped, as its maps would otherwise be listed twice.
            // Subgroup numbers start at 1: a match on names[1] gives the pair (group, 2).
            if (!groups.contains(it.key())) {
                groups << it.key();
                pairs << qMakePair(it.key(), j + 1);
            }
            break;
        }
    }

    QList<SearchHit> hits;
    auto addSubgroup = [&](int g, int k) {
        const QString group = t.sgGroupNames.value(g);
        const QString sub = t.sgSubgroupName(g, k);
        const QString path
            = sub.isEmpty() || sub.contains(QLatin1String("Kein Unterthema vorhanden"))
            ? group
            : group + QLatin1String(" > ") + sub;
        for (const QString &key : t.sgMapsOf(g, k))
            hits << hit(key, path);
    };
    for (const auto &pair : pairs) {
        if (pair.second == wholeGroup) {
            const int n = t.sgSubgroups(pair.first).size();
            for (int k = 1; k <= n; ++k)
                addSubgroup(pair.first, k);
        } else {
            addSubgroup(pair.first, pair.second);
        }
    }
    return hits;
}
