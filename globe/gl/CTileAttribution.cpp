/*
 * Turns an attribution XML tree into areas and schemes, and answers which texts apply at a
 * position. Parse collects the elements with Grouped and Below and converts each through a Read
 * function into plain records that hold their own strings. A query first gathers the names of the
 * areas around the point, then picks the entries of one scheme by those names. Areas and entries
 * are linked by name alone, so the spelling must match exactly.
 */
#include "gl/CTileAttribution.h"

#include "util/AnsiText.h"
#include "util/XmlReaderTree.h"

#include <QString>
#include <QTextCodec>

#include <locale>
#include <sstream>
#include <utility>

namespace {

// The classic locale keeps the decimal separator a point whatever the program's global locale is.
// Reading stops at the first unfit character, so "12.5x" gives 12.5 as a double; empty, unreadable
// or out-of-range text gives 0.
template <typename T> T StreamNumber(const std::string &text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T value = 0;
    if (!(in >> value))
        return 0;
    return value;
}

// Elements below node (not node itself) with this name, in document order.
std::vector<SXmlReaderNode *> Below(SXmlReaderNode *node, const char *name)
{
    std::vector<SXmlReaderNode *> found;
    for (SXmlReaderNode *child : node->mChildren)
        child->FindAll(name, &found);
    return found;
}

// Elements named inner below any element named outer of the tree ("area" in "areas").
std::vector<SXmlReaderNode *> Grouped(SXmlReaderNode *tree, const char *outer, const char *inner)
{
    std::vector<SXmlReaderNode *> groups, found;
    tree->FindAll(outer, &groups);
    for (SXmlReaderNode *group : groups) {
        const std::vector<SXmlReaderNode *> members = Below(group, inner);
        found.insert(found.end(), members.begin(), members.end());
    }
    return found;
}

// One record read from each element of the list.
template <typename T, typename Read>
std::vector<T> ReadEach(const std::vector<SXmlReaderNode *> &nodes, Read read)
{
    std::vector<T> records;
    records.reserve(nodes.size());
    for (SXmlReaderNode *node : nodes)
        records.push_back(read(node));
    return records;
}

CTileAttribution::SRect ReadRect(SXmlReaderNode *r)
{
    CTileAttribution::SRect rect;
    rect.mLeft = StreamNumber<double>(r->GetAttribute("left"));
    rect.mRight = StreamNumber<double>(r->GetAttribute("right"));
    rect.mTop = StreamNumber<double>(r->GetAttribute("top"));
    rect.mBottom = StreamNumber<double>(r->GetAttribute("bottom"));
    // Sorts each pair of edges, because FindAreas expects left <= right and top <= bottom. A
    // rectangle with top 55 and bottom 47 is stored with mTop 47 and mBottom 55, so mTop ends up
    // as the southern edge. A rectangle across the date line, left 170 and right -170, becomes the
    // range -170 to 170.
    if (rect.mLeft > rect.mRight)
        std::swap(rect.mLeft, rect.mRight);
    if (rect.mTop > rect.mBottom)
        std::swap(rect.mTop, rect.mBottom);
    return rect;
}

CTileAttribution::SEntry ReadEntry(SXmlReaderNode *c)
{
    CTileAttribution::SEntry entry;
    entry.mZoomMin = StreamNumber<int>(c->GetAttribute("zoomMin"));
    entry.mZoomMax = StreamNumber<int>(c->GetAttribute("zoomMax"));
    entry.mArea = c->GetAttribute("area");
    // The XML reader hands out UTF-8; the globe's fonts draw Windows-1252, where "(c)" or an
    // accented name would otherwise show as two wrong letters.
    entry.mText = AnsiCodec()->fromUnicode(QString::fromStdString(c->GetText())).toStdString();
    return entry;
}

CTileAttribution::SArea ReadArea(SXmlReaderNode *node)
{
    return {node->GetAttribute("name"),
        ReadEach<CTileAttribution::SRect>(Below(node, "geoRect"), ReadRect)};
}

CTileAttribution::SScheme ReadScheme(SXmlReaderNode *node)
{
    return {node->GetAttribute("name"),
        ReadEach<CTileAttribution::SEntry>(Below(node, "copyright"), ReadEntry)};
}

} // namespace

void CTileAttribution::Parse(SXmlReaderNode *tree)
{
    if (!tree)
        return;
    // New records are appended, so parsing a second tree adds to the first instead of replacing
    // it. The temporary list lives until the loop ends, which allows its elements to be moved out.
    for (SArea &area : ReadEach<SArea>(Grouped(tree, "areas", "area"), ReadArea))
        mAreas.push_back(std::move(area));
    for (SScheme &scheme : ReadEach<SScheme>(Grouped(tree, "schemes", "scheme"), ReadScheme))
        mSchemes.push_back(std::move(scheme));
}

std::set<std::string> CTileAttribution::FindAreas(double longitude, double latitude) const
{
    std::set<std::string> names;
    for (const SArea &area : mAreas)
        for (const SRect &r : area.mRects)
            if (r.mLeft <= longitude && longitude <= r.mRight && r.mTop <= latitude
                && latitude <= r.mBottom) {
                names.insert(area.mName);
                // One matching rectangle is enough for the area. Areas that share a name collapse
                // into one entry of the set.
                break;
            }
    return names;
}

void CTileAttribution::GetTexts(int, double longitude, double latitude,
    std::vector<std::string> &out, const std::string &scheme) const
{
    // The areas are looked up once, before the schemes, and serve all entries of the chosen
    // scheme.
    const std::set<std::string> areas = FindAreas(longitude, latitude);
    for (const SScheme &s : mSchemes) {
        if (s.mName != scheme)
            continue;
        for (const SEntry &e : s.mEntries)
            if (areas.count(e.mArea))
                out.push_back(e.mText);
        // Only the first scheme with the name is used; a later one of the same name is not
        // reached. An unknown name leaves out unchanged.
        return;
    }
}

CTileAttribution &TileAttribution()
{
    // Built on the first call and shared by all callers, so what Parse stored through it is what
    // GetTileAttributions reads.
    static CTileAttribution attribution;
    return attribution;
}

void GetTileAttributions(int zoom, double longitude, double latitude, std::vector<std::string> &out)
{
    TileAttribution().GetTexts(zoom, longitude, latitude, out, "normal");
}
