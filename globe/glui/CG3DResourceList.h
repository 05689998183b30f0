// The one list of all in-GL interface resources. It reads the ".r3d" resource files (format
// below), binds the names used in them after reading, lays the tree out for the window, draws
// it in three passes, finds the resource under the pointer, passes clicks to it, answers
// searches by name, keeps the named colours and steps the tooltip timer.
//
// File format: 8-bit bytes without conversion. CR or NUL ends a line (the end of the file ends
// the last one), LF is ignored, TAB ends a field (a trailing tab adds nothing), "#" comments
// up to the next CR. A first field "/*" opens a block comment up to a line whose first field
// is "*/". "$INCLUDE<TAB>name" reads base path + name in place, at any depth. Every other line
// is a keyword and its arguments; keywords and names are compared exactly. The first error ends
// reading with a CErrorMessage naming the file and line.
//
// Resources of an earlier read leave the list but stay alive: pointers into them held
// elsewhere stay valid. GUI thread only.
#pragma once

#include "glui/CG3DResource.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class CG3DResourceLine;
class CG3DResourceRoot;
class CG3DResourceTextfield;

// A line of a resource file: its fields (the keyword first), its number and its file.
struct SResLine
{
    std::vector<std::string> mFields;
    int mLine = 0;
    std::string mFile;
};

// A named colour; entries never move once added.
struct SNamedColor
{
    float mRgba[4] = {0, 0, 0, 0};
    std::string mName;
};

class CG3DResourceList
{
public:
    CG3DResourceList();
    ~CG3DResourceList();
    CG3DResourceList(const CG3DResourceList &) = delete;
    CG3DResourceList &operator=(const CG3DResourceList &) = delete;

    // Reading (CG3DResourceReader.cpp) ---------------------------------------------------
    // Reads the file (path relative to the base path of the last read when it has no "/").
    // Returns 1; every error is thrown as CErrorMessage.
    int Read(const std::string &path);
    int Reload();
    void ExtractBasePath(const std::string &path);
    // The lines of one file with its includes, as the keyword loop sees them.
    void ReadLines(const std::string &file, std::vector<SResLine> &out);

    // Layout, drawing, pointer and searches (CG3DResourceList.cpp) -------------------------
    void Adjust();
    void Draw();
    // 1 when something was or is hovered, else 0.
    int Rollover(SResPoint point);
    // Clicks the hovered resource; 0 when nothing is hovered.
    int LeftMouseClick(std::string *name, CG3DResChild **entry);
    CG3DResChild *SearchChild(const std::string &name);
    CG3DResChild *SearchChildBelow(CG3DResource *resource, const std::string &name);
    CG3DResource *SearchResource(const std::string &name) const;
    float *FindColor(const std::string &name);
    int Timer();
    void ResetTooltipp();
    // The pointer left the window: nothing is hovered; false when nothing was.
    bool PointerLeft();
    void Show();

    CG3DResourceRoot *Root() const { return mRoot; }
    CG3DResource *Hovered() const { return mHovered; }
    void SetHovered(CG3DResource *resource) { mHovered = resource; }
    CG3DResourceTextfield *EditedTextfield() const { return mEdited; }
    void SetEditedTextfield(CG3DResourceTextfield *field) { mEdited = field; }
    int HoverSteps() const { return mHoverSteps; }
    const std::vector<CG3DResource *> &Resources() const { return mResources; }
    const std::string &FileName() const { return mFileName; }
    const std::string &BasePath() const { return mBasePath; }

    int mQuiet = 0;

private:
    friend class CG3DResourceReader;

    // Takes ownership; the resource joins the list.
    CG3DResource *Add(std::unique_ptr<CG3DResource> resource);
    CG3DResource *FindForResolve(CG3DResource *from, const std::string &name) const;
    void ResolveChildren();
    void ResolveReferences();
    void CheckStructure();
    void SetReverseHitTest(CG3DResource *resource, CG3DResChild *via, int depth);
    void ReadLinesOf(
        const std::string &file, std::vector<SResLine> &out, std::vector<std::string> &including);

    std::vector<CG3DResource *> mResources;
    std::vector<std::unique_ptr<CG3DResource>> mOwned;
    std::vector<std::unique_ptr<CG3DResourceLine>> mLines;
    CG3DResourceTextfield *mEdited = nullptr;
    SResDrawItems mBackItems;
    SResDrawItems mFrontItems;
    CG3DResource *mHovered = nullptr;
    std::deque<SNamedColor> mColors;
    CG3DResourceRoot *mRoot = nullptr;
    int mHoverSteps = 0;
    std::string mFileName;
    std::string mBasePath;
};
