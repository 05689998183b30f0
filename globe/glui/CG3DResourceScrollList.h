// List box of the in-GL interface: a box showing a vertical list of text rows, button rows
// (a button with a text beside it) or image rows (pictures with a caption). It scrolls row by
// row with a slider child as scroll bar, or by pixels with inertia after a drag (fine-scroll
// mode), highlights the selected row and reports the row under the pointer.
#pragma once

#include "glui/CG3DResourceBox.h"
#include "glui/CG3DResourceButton.h"

#include <memory>
#include <string>
#include <vector>

class CG3DResourceFont;
class CG3DResourceSlider;

// A row. Flag 1: selected.
class CListboxContent
{
public:
    enum { FLAG_SELECTED = 1 };

    virtual void Draw(CG3DResourceFont *font, int x, int y, int right) = 0;
    virtual void SetFlags(unsigned bits, bool on);
    virtual void SetFade(float) { }
    virtual ~CListboxContent() = default;

    unsigned mFlags = 0;
};

class CListboxContText : public CListboxContent
{
public:
    explicit CListboxContText(const std::string &text)
        : mText(text)
    {
    }
    void Draw(CG3DResourceFont *font, int x, int y, int right) override;

    std::string mText;
};

// A button copied from the list's template with a text beside it.
class CListboxContExt : public CListboxContText
{
public:
    CListboxContExt(const std::string &text, const CG3DResourceButton &model);
    void Draw(CG3DResourceFont *font, int x, int y, int right) override;
    void SetFlags(unsigned bits, bool on) override;

    CG3DResourceButton mButton;
};

// The caller's texture record behind an image row: GL handle, width, height, bits per pixel.
struct SListTexture
{
    int mHandle = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mBits = 0;
};

// What an image row is made from.
struct SListImage
{
    const SListTexture *mTexture = nullptr;
    float mU0 = 0;
    float mV0 = 0;
    float mU1 = 0;
    float mV1 = 0;
    std::string mText[8];
    int mTextX = 0;
    int mTextY = 0;
};

class CListboxContImage : public CListboxContent
{
public:
    explicit CListboxContImage(const SListImage &image);
    void Draw(CG3DResourceFont *font, int x, int y, int right) override;
    void SetFade(float f) override { mFade = f; }

    const SListTexture *mTexture;
    float mU0, mV0, mU1, mV1;
    std::string mText[8];
    int mTextX, mTextY;
    float mFade = 1.0f;
};

class CG3DResourceScrollList : public CG3DResourceBox
{
public:
    CG3DResourceScrollList();
    ~CG3DResourceScrollList() override;

    enum { KIND_TEXT = 0, KIND_IMAGE24 = 1, KIND_IMAGE32 = 2 };
    enum { SCROLL_PIXELS = 1 };
    enum { FLAG_SEPARATOR = 1 };

    void AddReference(CG3DResource *resource) override;
    void Layout(const SResArea &area) override;
    void Draw(const SResArea &area) override;
    bool Inside(const SResRect &place, SResPoint point) override;
    void SetFade(float f) override;

    int RowCount() const { return int(mRows.size()); }
    void AddString(const std::string &text);
    // Throws CErrorMessage 3 without a button template.
    void AddButton(const std::string &text);
    void AddImage(const SListImage &image);
    void Clear();
    void ScrollStep(bool up);
    bool SetFirstRow(int row);
    bool FollowSlider();
    void ClearSelection();
    void SelectCurrent();
    void Click();
    bool ClickRelease();
    void Drag(float dy);
    bool Step();
    int RowAt(int y) const;
    CG3DResourceSlider *ScrollSlider() const;
    void ClampScroll();

    int mRowKind = KIND_TEXT;
    int mScrollMode = 0;
    std::vector<std::unique_ptr<CListboxContent>> mRows;
    CG3DResourceFont *mFont = nullptr;
    float *mListColor = nullptr;
    float *mSelColor = nullptr;
    float *mSepaColor = nullptr;
    int mFirstRow = 0;
    int mCurrentRow = -1;
    int mVisibleRows = 0;
    int mLineHeight = 0;
    int mRightBorder = 0;
    unsigned mFlags = 0;
    int mTotalHeight = 0;
    float mScroll = 0;
    float mSpeed = 0;
    bool mMoving = false;
    int mTextX = 0;
    int mTextY = 0;
    SResRect mLastRect;
    CG3DResourceButton *mButtonTemplate = nullptr;
    std::vector<int> mRowHeights;
    int mDragDistance = 0;

private:
    int RowHeight(size_t row) const;
    void DrawRows(const SResArea &area, bool pixelMode);
    // Colours the list creates for itself when faded without its own.
    float mOwnSelColor[4] = {0, 1, 0, 1};
    float mOwnListColor[4] = {1, 1, 1, 1};
};
