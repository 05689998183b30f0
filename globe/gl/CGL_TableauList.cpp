/*
 * Holds font tableaux in a set compared by font id alone, so an id must not change after
 * insertion; lookup by plain number walks the set.
 */
#include "gl/CGL_TableauList.h"

#include "gl/CGL_FontTableau.h"

bool CGL_TableauList::SById::operator()(
    const std::unique_ptr<CGL_FontTableau> &a, const std::unique_ptr<CGL_FontTableau> &b) const
{
    return a->mFontId < b->mFontId;
}

bool CGL_TableauList::AddTableau(std::unique_ptr<CGL_FontTableau> tableau)
{
    // The comparator dereferences both pointers, so null must stay out.
    if (!tableau)
        return false;
    return mTableaux.insert(std::move(tableau)).second;
}

CGL_FontTableau *CGL_TableauList::Find(unsigned fontId) const
{
    for (const auto &t : mTableaux)
        if (t->mFontId == fontId)
            return t.get();
    return nullptr;
}

void CGL_TableauList::DebugList() const { }
