// The globe's map catalogue: received and installed catalogues, their map records, letter
// variants and main topics.
#include "engine/CG3D_Engine.h"

#include "engine/CMapInfoXml.h"
#include "engine/MapCodes.h"
#include "util/CException.h"
#include "util/CFileIO.h"
#include "util/CUtf.h"
#include "util/StringUtil.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace {

// Both documents stay loaded between calls: the parse methods replace them, GetMapInfoXml and
// GetSingleMapInfoXml read them, and records point into them through mKnot.
CXml sMapListXml;
CXml sSingleMapXml;

const char *const kKarteChildren[] = {"titel", "untertitel", "seite", "link", "kmz-datei",
    "abbildung", "hauptthema", "layer", "regionalteil"};
// Indices into kKarteChildren in the same order; a new element has to be added to both.
enum { TITEL, UNTERTITEL, SEITE, LINK, KMZ, ABBILDUNG, HAUPTTHEMA, LAYER, REGIONALTEIL, COUNT };

std::string trimmedUtf8(const std::string &text)
{
    std::string copy = text;
    CG3D_Engine::TrimSpaces(copy);
    return XmlToUtf8String(copy);
}

// The "karte" elements below the first "tpx"; none when either is missing.
std::vector<CXmlElement *> findMaps(CXml &doc)
{
    std::vector<CXmlElement *> roots, maps;
    std::vector<int> depths;
    try {
        doc.FindElementsRequired(nullptr, "tpx", &roots, &depths, -1);
        // Only the first tpx is searched. A missing element arrives as an exception and becomes an
        // empty list, so callers simply loop over nothing.
        doc.FindElementsRequired(roots.front(), "karte", &maps, &depths, -1);
    } catch (const CException &) {
        maps.clear();
    }
    return maps;
}

// Orders maps by page, then figure, layer and regional part. Page 12, figure 3, layer 1, part 2
// gives 3145728 + 3072 + 4 + 2 = 3148806. The fields stay apart only while figure and layer are
// below 256 and the part is below 4.
int32_t sortKey(const CMapInfoXml &m)
{
    // Unsigned arithmetic wraps like the stored 32-bit key instead of overflowing.
    return int32_t(uint32_t(m.mSeite) * 262144u + uint32_t(m.mAbbildung) * 1024u
        + uint32_t(m.mLayer) * 4u + uint32_t(m.mRegionalteil));
}

} // namespace

CXml &MapListXml()
{
    return sMapListXml;
}

CXml &SingleMapXml()
{
    return sSingleMapXml;
}

bool CompareTopicFirstPage(const SMapTopic &a, const SMapTopic &b)
{
    return a.mFirstPage < b.mFirstPage;
}

void CG3D_Engine::TrimSpaces(std::string &text)
{
    text = TrimString(text, " ");
}

namespace {

// Tries the reply in a throwaway document, so one that does not parse, leaves elements open or has
// no tpx never touches the shared documents.
bool wholeCatalogue(const char *data, int size)
{
    CXml check;
    if (!data || size <= 0 || !check.Read(data, size) || check.LeftOpen())
        return false;
    std::vector<CXmlElement *> roots;
    std::vector<int> depths;
    check.FindElements(nullptr, "tpx", &roots, &depths, -1);
    return !roots.empty();
}

// A reply cut short replaces neither the catalogue in hand nor its stored copy.
bool storeAndParse(
    const std::string &folder, const char *fileName, CXml &doc, const char *data, int size)
{
    if (!wholeCatalogue(data, size))
        return false;
    const std::string path = folder + kPathSeparator + fileName;
    doc.Clear();
    // When the copy cannot be written, the reply itself is read, never an older copy.
    if (WriteBufferToFile(path.c_str(), data, size))
        doc.Read(path.c_str(), 0);
    else
        doc.Read(data, size);
    return true;
}

} // namespace

bool CG3D_Engine::ParseMapXml(const char *data, int size)
{
    return storeAndParse(mPaths.mTemp, "maplist.xml", sMapListXml, data, size);
}

bool CG3D_Engine::ParseSingleMapXml(const char *data, int size)
{
    return storeAndParse(mPaths.mTemp, "singlemap.xml", sSingleMapXml, data, size);
}

// Reads the installed copies from the data folder, without the check that received replies go
// through. The document is emptied first, so nothing of the former catalogue remains even when the
// file cannot be read. Other modes do nothing.
void CG3D_Engine::ParseSavedMapXml(int mode)
{
    if (mode == EXML_MAP_MODE_LIST) {
        sMapListXml.Clear();
        sMapListXml.Read(GetDataFilePath("daten/maplist.xml").c_str(), 0);
    } else if (mode == EXML_MAP_MODE_SINGLE) {
        // Emptied like the list, so that a second read does not add to the first.
        sSingleMapXml.Clear();
        sSingleMapXml.Read(GetDataFilePath("daten/singlemap.xml").c_str(), 0);
    }
}

// Fills one record from a karte element and returns whether a map file name was found; callers
// drop the record on false. A missing required child throws a CException through to the caller.
bool CG3D_Engine::ParsenKartenTag(CXml &doc, CXmlElement *karte, CMapInfoXml &out)
{
    // Every element is looked up before any field is written.
    CXmlElement *child[COUNT];
    std::vector<CXmlElement *> found;
    std::vector<int> depths;
    for (int i = 0; i < COUNT; ++i) {
        doc.FindElementsRequired(karte, kKarteChildren[i], &found, &depths, -1);
        child[i] = found.front();
    }

    out.mTitel = trimmedUtf8(child[TITEL]->mText);
    out.mUntertitel = trimmedUtf8(child[UNTERTITEL]->mText);
    out.mHauptthema = trimmedUtf8(child[HAUPTTHEMA]->mText);
    out.mMapLink = XmlToUtf8String(child[LINK]->mText);
    out.mSeite = int32_t(StringToUInt(child[SEITE]->mText));
    out.mAbbildung = int32_t(StringToUInt(child[ABBILDUNG]->mText));
    out.mRegionalteil = int32_t(StringToUInt(child[REGIONALTEIL]->mText));
    // Part 0 counts as 2, so such maps sort, compare and match as part 2.
    if (out.mRegionalteil == 0)
        out.mRegionalteil = 2;
    out.mLayer = int32_t(StringToUInt(child[LAYER]->mText));

    bool known = false;
    const std::string &kmz = child[KMZ]->mText;
    if (!kmz.empty()) {
        out.mKmzDatei = kmz;
        out.mKmzValid = true;
        known = true;
    } else {
        out.mKmzValid = false;
        // The isbn is needed only when no file name is given; the name is then built from the
        // atlas code, page and figure.
        doc.FindElementsRequired(karte, "isbn", &found, &depths, -1);
        int code = 0;
        if (AtlasCodeFromIsbn(found.front()->mText, &code)) {
            out.mKmzDatei = BuildMapName(code, out.mSeite, out.mAbbildung, 0) + ".kmz";
            out.mKmzValid = true;
            known = true;
        }
    }

    // A letter before the extension overrides the layer element: a name ending in b.kmz gives
    // layer 2 whatever the element said. The size test keeps the start of the substring from
    // wrapping below zero.
    if (out.mKmzDatei.size() >= 5) {
        const std::string ending = out.mKmzDatei.substr(out.mKmzDatei.size() - 5);
        if (ending == "a.kmz")
            out.mLayer = 1;
        else if (ending == "b.kmz")
            out.mLayer = 2;
        else if (ending == "c.kmz")
            out.mLayer = 3;
        else if (ending == "d.kmz")
            out.mLayer = 4;
    }
    out.mKnot = karte;
    return known;
}

bool CG3D_Engine::IsNewMapInfo(const std::vector<CMapInfoXml> &list, const CMapInfoXml &info)
{
    for (const CMapInfoXml &m : list)
        if (m.mRegionalteil == info.mRegionalteil && m.mSeite == info.mSeite
            && m.mAbbildung == info.mAbbildung && m.mLayer == info.mLayer)
            return false;
    return true;
}

// Links info to the other layers of its figure by their index in list and marks those as variants.
// A map with layer 0 takes no part. The layer comparison also keeps info from linking to itself
// when it is an element of list.
void CG3D_Engine::CollectLayerVariants(CMapInfoXml &info, std::vector<CMapInfoXml> &list)
{
    if (info.mLayer <= 0)
        return;
    for (size_t i = 0; i < list.size(); ++i) {
        CMapInfoXml &other = list[i];
        if (other.mLayer > 0 && other.mRegionalteil == info.mRegionalteil
            && other.mSeite == info.mSeite && other.mAbbildung == info.mAbbildung
            && other.mLayer != info.mLayer) {
            other.mIsVariant = true;
            info.mVariants.push_back(int32_t(i));
        }
    }
}

// A marked map collects nothing, so one entry per figure holds the links. With layers 1, 2 and 3
// at indices 4, 5 and 6, entry 4 gets 5 and 6, and those two stay empty.
void CG3D_Engine::CollectLayerVariantsOnce(CMapInfoXml &info, std::vector<CMapInfoXml> &list)
{
    if (!info.mIsVariant)
        CollectLayerVariants(info, list);
}

void CG3D_Engine::GetMapInfoXml(std::vector<CMapInfoXml> &list)
{
    // A map lacking an element ends the reading: the maps before it stay listed.
    try {
        for (CXmlElement *karte : findMaps(sMapListXml)) {
            CMapInfoXml info;
            // Of maps with the same part, page, figure and layer the first one wins, including
            // those already in list before the call.
            if (ParsenKartenTag(sMapListXml, karte, info) && IsNewMapInfo(list, info))
                list.push_back(info);
        }
    } catch (const CException &) {
    }
    std::stable_sort(list.begin(), list.end(),
        [](const CMapInfoXml &a, const CMapInfoXml &b) { return sortKey(a) < sortKey(b); });
    // Variant indices refer to this order; marks of an earlier order would point elsewhere.
    for (CMapInfoXml &m : list) {
        m.mIsVariant = false;
        m.mVariants.clear();
    }
    for (CMapInfoXml &m : list)
        CollectLayerVariantsOnce(m, list);
}

// The argument part is one below the stored value: part 1 finds mRegionalteil 2, which includes
// maps whose element says 0. On failure out is left untouched.
bool CG3D_Engine::GetSingleMapInfoXml(CMapInfoXml &out, int part, int map)
{
    // A map lacking an element before the match ends the search without a result.
    try {
        for (CXmlElement *karte : findMaps(sSingleMapXml)) {
            CMapInfoXml info;
            if (ParsenKartenTag(sSingleMapXml, karte, info) && info.mRegionalteil == part + 1
                && info.mAbbildung == map) {
                out = info;
                return true;
            }
        }
    } catch (const CException &) {
    }
    return false;
}

void CG3D_Engine::BuildTopicList(
    const std::vector<CMapInfoXml> &list, std::vector<SMapTopic> &topics)
{
    topics.clear();
    // Keeps the topics sorted by name; the stable sort by first page below preserves that order
    // among topics that start on the same page.
    std::map<std::string, SMapTopic> byTopic;
    for (const CMapInfoXml &m : list) {
        if (m.mHauptthema.empty())
            continue;
        auto it = byTopic.find(m.mHauptthema);
        if (it == byTopic.end()) {
            SMapTopic t;
            t.mTopic = m.mHauptthema;
            t.mFirstPage = m.mSeite;
            it = byTopic.emplace(m.mHauptthema, t).first;
        }
        // The minimum makes the first page independent of the order of list: pages 14 and then 9
        // give 9.
        it->second.mFirstPage = std::min(it->second.mFirstPage, m.mSeite);
        it->second.mPages.insert(m.mSeite);
    }
    for (auto &entry : byTopic)
        topics.push_back(entry.second);
    std::stable_sort(topics.begin(), topics.end(), CompareTopicFirstPage);
}
