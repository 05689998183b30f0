#include "gl/CTileAttribution.h"

#include "util/XmlReaderTree.h"

#include <locale>
#include <sstream>
#include <utility>

namespace {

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

} // namespace

void CTileAttribution::Parse(SXmlReaderNode *tree)
{
    if (!tree)
        return;
    std::vector<SXmlReaderNode *> areas;
    tree->FindAll("areas", &areas);
    for (SXmlReaderNode *areasNode : areas)
        for (SXmlReaderNode *areaNode : Below(areasNode, "area")) {
            SArea area;
            area.mName = areaNode->GetAttribute("name");
            for (SXmlReaderNode *r : Below(areaNode, "geoRect")) {
                SRect rect;
                rect.mLeft = StreamNumber<double>(r->GetAttribute("left"));
                rect.mRight = StreamNumber<double>(r->GetAttribute("right"));
                rect.mTop = StreamNumber<double>(r->GetAttribute("top"));
                rect.mBottom = StreamNumber<double>(r->GetAttribute("bottom"));
                if (rect.mLeft > rect.mRight)
                    std::swap(rect.mLeft, rect.mRight);
                if (rect.mTop > rect.mBottom)
                    std::swap(rect.mTop, rect.mBottom);
                area.mRects.push_back(rect);
            }
            mAreas.push_back(std::move(area));
        }
    std::vector<SXmlReaderNode *> schemes;
    tree->FindAll("schemes", &schemes);
    for (SXmlReaderNode *schemesNode : schemes)
        for (SXmlReaderNode *schemeNode : Below(schemesNode, "scheme")) {
            SScheme scheme;
            scheme.mName = schemeNode->GetAttribute("name");
            for (SXmlReaderNode *c : Below(schemeNode, "copyright")) {
                SEntry entry;
                entry.mZoomMin = StreamNumber<int>(c->GetAttribute("zoomMin"));
                entry.mZoomMax = StreamNumber<int>(c->GetAttribute("zoomMax"));
                entry.mArea = c->GetAttribute("area");
                entry.mText = c->GetText();
                scheme.mEntries.push_back(std::move(entry));
            }
            mSchemes.push_back(std::move(scheme));
        }
}

std::set<std::string> CTileAttribution::FindAreas(double longitude, double latitude) const
{
    std::set<std::string> names;
    for (const SArea &area : mAreas)
        for (const SRect &r : area.mRects)
            if (r.mLeft <= longitude && longitude <= r.mRight && r.mTop <= latitude
                && latitude <= r.mBottom) {
                names.insert(area.mName);
                break;
            }
    return names;
}

void CTileAttribution::GetTexts(int, double longitude, double latitude,
    std::vector<std::string> &out, const std::string &scheme) const
{
    const std::set<std::string> areas = FindAreas(longitude, latitude);
    for (const SScheme &s : mSchemes) {
        if (s.mName != scheme)
            continue;
        for (const SEntry &e : s.mEntries)
            if (areas.count(e.mArea))
                out.push_back(e.mText);
        return;
    }
}

CTileAttribution &TileAttribution()
{
    static CTileAttribution attribution;
    return attribution;
}

void GetTileAttributions(int zoom, double longitude, double latitude, std::vector<std::string> &out)
{
    TileAttribution().GetTexts(zoom, longitude, latitude, out, "normal");
}
