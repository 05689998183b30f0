// The font tableaux of the labels, one per font id.
#pragma once

#include <cstddef>
#include <memory>
#include <set>

class CGL_FontTableau;

// Font tableaux ordered by font id, at most one per id; owns them.
class CGL_TableauList
{
public:
    // False (and the tableau dropped) when its id is already present.
    bool AddTableau(std::unique_ptr<CGL_FontTableau> tableau);
    CGL_FontTableau *Find(unsigned fontId) const;
    size_t Size() const { return mTableaux.size(); }
    void DebugList() const;

private:
    struct SById
    {
        bool operator()(const std::unique_ptr<CGL_FontTableau> &a,
            const std::unique_ptr<CGL_FontTableau> &b) const;
    };
    std::set<std::unique_ptr<CGL_FontTableau>, SById> mTableaux;
};
