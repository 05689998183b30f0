/*
 * Keeps the hits of the last label search as ids with a cursor, and passes label queries on to the
 * current layout list. FindLayoutLabels fills the hits, then FirstFoundLabel and NextFoundLabel
 * step through them. The state is shared by the whole program, so a new search replaces the hits
 * of the one before.
 */
#include "engine/PlaceSearch.h"

#include "gl/CGL_StringList.h"
#include "gl/CGL_StringListInterface.h"
#include "gl/CGL_TextString.h"

#include <vector>

namespace {

CGL_StringListInterface *sLabels = nullptr;
// Ids, not pointers: a reload of the layout list must not leave the hits dangling.
std::vector<int> sFound;
size_t sCursor = 0;

CGL_StringList *layout()
{
    // The list is fetched anew on each call, and callers must handle null.
    return sLabels && sLabels->mInitialized ? sLabels->Layout() : nullptr;
}

} // namespace

void SetPlaceSearchLabels(CGL_StringListInterface *labels)
{
    sLabels = labels;
    // The old hits are ids from the previous manager's list.
    sFound.clear();
    sCursor = 0;
}

CGL_StringListInterface *GetPlaceSearchLabels()
{
    return sLabels;
}

int FindLayoutLabels(const char *text)
{
    sFound.clear();
    sCursor = 0;
    CGL_StringList *list = layout();
    if (!list || !text)
        return 0;
    std::vector<CGL_TextString *> hits;
    list->FindLabels(hits, text);
    for (const CGL_TextString *label : hits)
        sFound.push_back(label->mId);
    return int(sFound.size());
}

int FirstFoundLabel()
{
    if (sFound.empty())
        return -1;
    // With hits 5 and 9 this returns 5, and NextFoundLabel then gives 9, then -1.
    sCursor = 1;
    return sFound[0];
}

int NextFoundLabel()
{
    if (sCursor >= sFound.size())
        return -1;
    return sFound[sCursor++];
}

bool GetLayoutLabelPosition(int id, double *lon, double *lat)
{
    CGL_StringList *list = layout();
    return list && list->GetLabelPosition(id, lon, lat);
}

void HighlightLayoutLabel(int id, bool on)
{
    if (CGL_StringList *list = layout())
        list->HighlightLabel(id, on);
}

int GetLayoutLabelMinAltitude(int id)
{
    CGL_StringList *list = layout();
    // The same 400 is returned while no layout is available.
    return list ? list->GetLabelMinAltitude(id) : 400;
}

void GetLayoutLabelCategory(int id, std::string *text)
{
    if (CGL_StringList *list = layout())
        list->GetLabelCategoryName(id, *text);
}

const char *GetLabelText(int id)
{
    CGL_StringList *list = layout();
    return list ? list->GetLabelText(id) : "??";
}
