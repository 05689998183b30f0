// Base of every in-GL control: a named resource with child entries that place other resources
// inside it, references to the resources it uses, and the tree-wide walks (layout, drawing in
// three phases, hit testing by exception, search by name, showing and hiding, groups, fading).
// A resource may be the child of several parents; its place belongs to the child entry.
//
// Coordinates are window pixels with the origin at the top left; only the OpenGL calls turn y
// into window height - y (InterfaceFlipY). Colours are pointers to four floats owned by the
// resource list's colour table or the window record. GUI thread only.
#pragma once

#include "glui/G3DResTypes.h"

#include <memory>
#include <string>
#include <vector>

class CG3DResChild;

// One entry of the draw lists the resource list fills before each frame.
struct SResDrawItem
{
    SResArea mArea; // stays (0, 0, 1, 1, 0, 0)
    SResArea mParent;
    CG3DResChild *mChild = nullptr;
};

using SResDrawItems = std::vector<SResDrawItem>;

// A resource this one uses, by name until the reader resolves it.
struct SResReference
{
    std::string mName;
    CG3DResource *mResource = nullptr;
};

class CG3DResource
{
public:
    CG3DResource();
    virtual ~CG3DResource();
    CG3DResource(const CG3DResource &) = delete;
    CG3DResource &operator=(const CG3DResource &) = delete;

    virtual void AddReference(CG3DResource *resource);
    // Draws the children at the area's place; subclasses draw their own picture first. The
    // area's size is the size computed for the entry that placed this resource.
    virtual void Draw(const SResArea &area);
    // Describes the resource on standard output.
    virtual void Show();
    virtual void Layout(const SResArea &area);
    // 0 the pointer left, 1 hidden or released, 2 the children were just shown.
    virtual void SetRollover(int how);
    // Base rectangle test; interactive resources throw CInsideObject when it holds.
    virtual bool Inside(const SResRect &place, SResPoint point);
    // Throws CErrorMessage 10 unless the type has a size.
    virtual int UnscaledWidth();
    virtual int UnscaledHeight();
    virtual bool IsValid();

    float ScaledWidth(const SResRect *place);
    float ScaledHeight(const SResRect *place);
    const char *TypeName() const;
    bool IsType(int type) const { return mType == type; }
    // Button, option button or slider.
    bool IsButtonKind() const;

    CG3DResChild *AddChild(const std::string &name);
    CG3DResChild *FindChildByTypeDeep(int type);
    // Throws CSearchChild with the first entry, depth first, whose resource has the name.
    void SearchChild(const std::string &name);
    void HitTest(const SResArea &area, SResPoint point, bool selfTestable, bool forward);
    void PrepareChildren(const SResArea &area, SResDrawItems &back, SResDrawItems &front);
    void ShowChildren(bool on);
    void HideSubtree();
    void SelectKnot(CG3DResource *knot);
    void ReleaseGroup(CG3DResource *button, bool all);
    void ShowTooltips(bool on);
    void SetParent(CG3DResource *parent);
    void SetFadeDeep(float f);

    std::string mName;
    int mType = EG3DRES_VOID;
    std::vector<std::unique_ptr<CG3DResChild>> mChildren;
    std::vector<SResReference> mReferences;
    CG3DResource *mParent = nullptr;
};

// Second base of the resources that fade.
class CG3DResourceFader
{
public:
    virtual ~CG3DResourceFader() = default;
    virtual void SetFade(float f) = 0;

    float mFadeMax = 1.0f;
    float mFadeMin = 0.0f;
};

// Second base of knots and buttons: group number, the container holding the other members,
// and property bits (0x10: layout finds the group parent by walking up).
class CG3DGroup
{
public:
    virtual ~CG3DGroup() = default;

    enum { PROP_FIND_GROUPPARENT = 0x10 };

    int mGroup = -1;
    CG3DResource *mGroupParent = nullptr;
    unsigned mProperties = 0;
};

// The place of a resource inside its parent. Copies share the resource.
class CG3DResChild
{
public:
    CG3DResChild() = default;
    CG3DResChild(const CG3DResChild &) = default;
    CG3DResChild &operator=(const CG3DResChild &) = default;
    ~CG3DResChild();

    bool IsActive() const { return (mStatus & EG3DSTAT_ACTIVE) == EG3DSTAT_ACTIVE; }
    bool Has(unsigned bits) const { return (mStatus & bits) != 0; }
    void SetStatus(unsigned bits, bool on) { mStatus = on ? (mStatus | bits) : (mStatus & ~bits); }
    SResArea Area() const { return {mPos, mWidth, mHeight}; }

    void CalcAlignPosition(const SResArea &parent, bool chain);
    void ComposePosition(SResRect &out, const SResRect &parent) const;
    void Draw(const SResArea &parent);
    void Prepare(const SResArea &parent, SResDrawItems &back, SResDrawItems &front);
    float Width();
    float Height();
    // which & 1: x only; else which & 2: y only; else both. xy receives the new offset.
    void SetOffset(float xy[2], int which);
    void MoveOffset(float xy[2], int which);

    std::string mName;
    CG3DResource *mResource = nullptr;
    unsigned mStatus = EG3DSTAT_DEFAULT;
    SResRect mPos;
    float mWidth = 0;
    float mHeight = 0;
    SResRect mOffset;
    int mAlign = 0;
    int mStretch = EG3DSTRETCH_NONE;
    CG3DResChild *mAlignRef = nullptr;

private:
    // mAlignRef is trusted only while no entry has been destroyed since it was taken.
    unsigned mAlignRefEpoch = 0;

    float SubtreeBottom(CG3DResChild *ref);
};

// The window record every resource reads; a default record until one is installed.
void SetInterfaceWindow(SInterfaceWindow *window);
SInterfaceWindow *InstalledInterfaceWindow();
SInterfaceWindow &InterfaceWindow();

// The draw phase of the frame being drawn: 1024 front, 0 tree, 32 back.
enum EG3DDrawPhase { EG3DPHASE_TREE = 0, EG3DPHASE_BACK = 32, EG3DPHASE_FRONT = 1024 };
void SetDrawPhase(int phase);
int DrawPhase();

float InterfaceFlipY(float y);
void UseDefaultColor();
// Opaque white that belongs to no colour table.
float *DefaultWhite();
// Window pixels per pixel of the interface's picture sheets and fonts. The 1x set is drawn for
// a pixel ratio of 1 and the 2x set (read above 1) for 2; at a ratio between, such as a display
// scale of 1.25 or 1.5, the 2x pictures are drawn smaller, so that the rectangles the files give
// (multiplied by the ratio) still meet their pictures.
float InterfaceSheetScale();
