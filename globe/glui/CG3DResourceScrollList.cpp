/*
 * Keeps rows behind a common drawing interface, stacks them downwards inside a box and maps a
 * pointer position back to the row lying there. The Add methods append rows and grow mTotalHeight,
 * which bounds pixel scrolling, so a font or line height has to be set before text and button rows
 * go in. Drawing starts at mFirstRow in row mode, or at row 0 shifted by mScroll in pixel mode,
 * and recounts mVisibleRows, on which the slider arithmetic rests. Inside has to store mCurrentRow
 * before Click or ClickRelease can select it, and Step carries a drag's motion on.
 */
#include <GL/glew.h>

#include "glui/CG3DResourceScrollList.h"

#include "glui/CG3DResourceString.h"

#include <cmath>
#include <iostream>

namespace {

// Cuts the fraction toward zero, so -10.5 becomes -10 and not -11.
int scrollListTrunc(float v)
{
    return int(v);
}

} // namespace

// Rows ----------------------------------------------------------------------------------------

void CListboxContent::SetFlags(unsigned bits, bool on)
{
    mFlags = on ? (mFlags | bits) : (mFlags & ~bits);
}

void CListboxContText::Draw(CG3DResourceFont *font, int x, int y, int right)
{
    if (font)
        font->DrawTextWrappedBlended(mText.c_str(), x, y, right);
}

// The row has a button of its own, so selecting the row can press it without touching the
// template.
CListboxContExt::CListboxContExt(const std::string &text, const CG3DResourceButton &model)
    : CListboxContText(text)
{
    mButton.CopyFrom(model);
}

void CListboxContExt::Draw(CG3DResourceFont *font, int x, int y, int right)
{
    // The text starts where the button ends: at x = 100 a button 24 wide puts it at 124, while
    // right stays the same.
    if (font)
        font->DrawTextWrappedBlended(mText.c_str(), x + mButton.UnscaledWidth(), y + 2, right);
    SResArea area;
    area.r = SResRect {float(x), float(y), 1, 1};
    area.w = float(mButton.UnscaledWidth());
    area.h = float(mButton.UnscaledHeight());
    mButton.Draw(area);
}

void CListboxContExt::SetFlags(unsigned bits, bool on)
{
    CListboxContent::SetFlags(bits, on);
    // The state follows on alone, whichever bits are passed.
    mButton.SetButtonStatus(on ? CG3DResourceButton::STATE_PRESSED : 0);
}

// Texts and coordinates are copied, but mTexture stays the caller's record and has to outlive the
// row, because Draw reads its size and handle.
CListboxContImage::CListboxContImage(const SListImage &image)
    : mTexture(image.mTexture)
    , mU0(image.mU0)
    , mV0(image.mV0)
    , mU1(image.mU1)
    , mV1(image.mV1)
    , mTextX(image.mTextX)
    , mTextY(image.mTextY)
{
    for (int i = 0; i < 8; ++i)
        mText[i] = image.mText[i];
}

void CListboxContImage::Draw(CG3DResourceFont *font, int x, int y, int right)
{
    // Replaces the colour DrawRows has set, so a fading row loses its selection colour.
    if (mFade < 1)
        glColor4f(1, 1, 1, mFade);
    const int language = InterfaceWindow().mLanguage;
    if (font && language >= 0 && language < 8)
        font->DrawTextTop(mText[language].c_str(), x + mTextX, y + mTextY);
    if (!mTexture)
        return;
    const float w = (mU1 - mU0) * float(mTexture->mWidth);
    const float h = (mV1 - mV0) * float(mTexture->mHeight);
    // For image lists DrawRows passes the list width as right, not an x position as for text. With
    // x = 100, right = 200 and w = 60 the picture starts at 100 + 100 - 30 = 170, which centres
    // it.
    const float left = float(x + scrollListTrunc(float(right) / 2)) - w / 2;
    const float top = InterfaceFlipY(float(y));
    glBindTexture(GL_TEXTURE_2D, GLuint(mTexture->mHandle));
    glBegin(GL_TRIANGLE_STRIP);
    // Rows count y downwards and GL upwards, so after the flip the lower edge is top - h and takes
    // mV1.
    glTexCoord2f(mU0, mV1);
    glVertex2f(left, top - h);
    glTexCoord2f(mU1, mV1);
    glVertex2f(left + w, top - h);
    glTexCoord2f(mU0, mV0);
    glVertex2f(left, top);
    glTexCoord2f(mU1, mV0);
    glVertex2f(left + w, top);
    glEnd();
}

// CG3DResourceScrollList ------------------------------------------------------------------------

CG3DResourceScrollList::CG3DResourceScrollList()
{
    mType = EG3DRES_LISTBOX;
}

CG3DResourceScrollList::~CG3DResourceScrollList() = default;

void CG3DResourceScrollList::AddReference(CG3DResource *resource)
{
    if (!resource)
        return;
    if (resource->mType == EG3DRES_BUTTON) {
        // The first button stays the template and later ones are ignored, whereas a later font
        // replaces the current one.
        if (!mButtonTemplate) {
            mButtonTemplate = static_cast<CG3DResourceButton *>(resource);
            std::cout << "mButtonTemplate=" << resource->mName << "\n";
        }
    } else if (resource->mType == EG3DRES_FONT) {
        const bool first = mFont == nullptr;
        mFont = static_cast<CG3DResourceFont *>(resource);
        // A line height set beforehand wins over the font's, and a replacement font leaves it
        // unchanged.
        if (first && mLineHeight == 0)
            mLineHeight = mFont->GetLineHeight();
    } else {
        std::cout << "***** WRONG AddResRef TYPE=" << resource->mType << "\n";
    }
}

void CG3DResourceScrollList::Layout(const SResArea &area)
{
    // An estimate that serves the scroll methods until DrawRows counts for itself. The test avoids
    // a division by zero while no line height is set. Height 200, mTextY 10 and lines of 20 give
    // 9.5, so 9 rows.
    mVisibleRows = mLineHeight > 0
        ? scrollListTrunc((ScaledHeight(&area.r) - float(mTextY)) / float(mLineHeight))
        : 0;
}

int CG3DResourceScrollList::RowHeight(size_t row) const
{
    // AddImage alone fills mRowHeights, so its indexes match mRows as long as the list holds
    // nothing but images.
    if (mRowKind != KIND_TEXT && row < mRowHeights.size())
        return mRowHeights[row];
    return mLineHeight;
}

void CG3DResourceScrollList::Draw(const SResArea &area)
{
    if (mScrollMode == SCROLL_PIXELS) {
        float clip[4];
        // Pixel scrolling leaves rows cut at the top and bottom, hence the scissor. The rectangle
        // is taken before mScroll is added, since the box stands still while the rows move.
        ScreenRect(area.r, clip);
        glEnable(GL_SCISSOR_TEST);
        glScissor(scrollListTrunc(clip[0]), scrollListTrunc(clip[1]), scrollListTrunc(clip[2]),
            scrollListTrunc(clip[3]));
        DrawBox(0, area);
        SResArea scrolled = area;
        scrolled.r.y += mScroll;
        DrawRows(scrolled, true);
    } else {
        DrawBox(0, area);
        DrawRows(area, false);
    }
    UseDefaultColor();
    glDisable(GL_SCISSOR_TEST);
}

void CG3DResourceScrollList::DrawRows(const SResArea &area, bool pixelMode)
{
    const SResRect &a = area.r;
    // In pixel mode the y stored here already includes mScroll.
    mLastRect = a;
    const float width = ScaledWidth(&a);
    int right = scrollListTrunc(a.x + width - float(mRightBorder));
    if (mRowKind != KIND_TEXT) {
        glEnable(GL_TEXTURE_2D);
        if (mRowKind == KIND_IMAGE32) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        right = scrollListTrunc(width);
    }
    float x = a.x + float(mTextX), y = a.y + float(mTextY);
    CG3DResourceLine separator;
    separator.mX0 = float(mTextX);
    // The line is given in unscaled units relative to the list, so the border, which is in screen
    // units, is divided by the scale.
    separator.mX1 = float(UnscaledWidth()) - float(mRightBorder) / a.sx;
    separator.mY0 = separator.mY1 = float(mTextY - 5);
    if (mSepaColor)
        std::copy(mSepaColor, mSepaColor + 4, separator.mColor);
    const float height = ScaledHeight(&a);
    const int limit = scrollListTrunc(height - float(mTextY));
    int sum = 0, drawn = 0;
    mVisibleRows = 0;
    const size_t first = pixelMode ? 0 : size_t(std::max(mFirstRow, 0));
    for (size_t i = first; i < mRows.size(); ++i) {
        const int h = RowHeight(i);
        sum += h;
        if (pixelMode) {
            // Advanced before the skip below, so rows hidden above the top move the line down too.
            separator.mY0 += float(mLineHeight);
            separator.mY1 = separator.mY0;
            // Skips rows lying wholly above the top. With mScroll = -50 and rows of 20 the sums 20
            // and 40 are skipped; the third row reaches 60 and is drawn from 10 above the edge.
            if (float(sum) <= -mScroll) {
                y += float(h);
                continue;
            }
            drawn += h;
            if (float(drawn) > 1.2f * height)
                break;
        } else if (sum >= limit) {
            // A row has to end before the limit. Height 100 and mTextY 10 give 90, so four rows of
            // 20 are drawn and the fifth, ending at 100, is not.
            break;
        }
        ++mVisibleRows;
        UseDefaultColor();
        const float *colour
            = (mRows[i]->mFlags & CListboxContent::FLAG_SELECTED) ? mSelColor : mListColor;
        if (colour)
            glColor4fv(colour);
        mRows[i]->Draw(mFont, scrollListTrunc(x), scrollListTrunc(y), right);
        if (mFlags & FLAG_SEPARATOR) {
            if (!pixelMode) {
                separator.mY0 += float(mLineHeight);
                separator.mY1 = separator.mY0;
            }
            SResArea place;
            place.r = a;
            separator.Draw(place);
        }
        y += float(h);
    }
    if (mRowKind != KIND_TEXT) {
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
    }
}

bool CG3DResourceScrollList::Inside(const SResRect &place, SResPoint point)
{
    if (!CG3DResource::Inside(place, point))
        return false;
    if (float(point.x) >= place.x + ScaledWidth(&place) - float(mRightBorder))
        return false;
    // RowAt measures y from the start of the unscrolled rows, so the list's position and text
    // offset come off first.
    const int row = RowAt(point.y - scrollListTrunc(float(mTextY) + place.y));
    if (row < 0)
        return false;
    // A hit leaves by the exception, not by a true result, so the row has to be stored before the
    // throw. A miss keeps the former mCurrentRow.
    mCurrentRow = row;
    throw CInsideObject {this};
}

void CG3DResourceScrollList::SetFade(float f)
{
    CG3DResourceBox::SetFade(f);
    // Alpha needs an array to live in, so a list without colours falls back on its own: green for
    // selected rows, white for the others.
    if (!mSelColor)
        mSelColor = mOwnSelColor;
    if (!mListColor)
        mListColor = mOwnListColor;
    // Written through the pointer, so a colour array shared with other users fades along.
    mSelColor[3] = f;
    mListColor[3] = f;
    for (auto &row : mRows)
        row->SetFade(f);
}

void CG3DResourceScrollList::AddString(const std::string &text)
{
    mRows.push_back(std::make_unique<CListboxContText>(text));
    // Uses the line height valid now; a later change of mLineHeight does not correct the total.
    mTotalHeight += RowHeight(mRows.size() - 1);
}

void CG3DResourceScrollList::AddButton(const std::string &text)
{
    if (!mButtonTemplate)
        throw CErrorMessage {
            EG3DERR_UNDEFINED, mName + " -  Button Template is NULL (EG3DcomLBAddButton)", "", 0};
    mRows.push_back(std::make_unique<CListboxContExt>(text, *mButtonTemplate));
    mTotalHeight += RowHeight(mRows.size() - 1);
}

void CG3DResourceScrollList::AddImage(const SListImage &image)
{
    const int language = InterfaceWindow().mLanguage;
    std::cout << mName << " AddImage "
              << (language >= 0 && language < 8 ? image.mText[language] : "") << "\n";
    mRows.push_back(std::make_unique<CListboxContImage>(image));
    const int bits = image.mTexture ? image.mTexture->mBits : 0;
    // The kind belongs to the whole list: the latest 24 or 32 bit image decides whether DrawRows
    // blends.
    if (bits == 24)
        mRowKind = KIND_IMAGE24;
    else if (bits == 32)
        mRowKind = KIND_IMAGE32;
    else
        std::cout << "***** Error  CG3DResourceScrollList::AddImage Image bitdepth=" << bits
                  << "\n";
    const int textureHeight = image.mTexture ? image.mTexture->mHeight : 0;
    // Coordinates are fractions of the texture: V from 0.25 to 0.75 of a height of 256 gives a row
    // of 128. Without a texture the height is 0.
    mLineHeight = scrollListTrunc((image.mV1 - image.mV0) * float(textureHeight));
    mRowHeights.push_back(mLineHeight);
    mTotalHeight += mLineHeight;
    std::cout << " CG3DResourceScrollList::AddImage mLineHeight=" << mLineHeight << "\n";
}

void CG3DResourceScrollList::Clear()
{
    mRows.clear();
    mTotalHeight = 0;
    mFirstRow = 0;
    mRowHeights.clear();
    if (CG3DResourceSlider *slider = ScrollSlider())
        slider->mValue = 0;
}

void CG3DResourceScrollList::ScrollStep(bool up)
{
    // The rows that do not fit, and so the highest first row: 10 rows with 4 visible give 6. First
    // row 3 then sets the slider to 3 / 6 = 0.5.
    const int d = RowCount() - mVisibleRows;
    if (d <= 0)
        return;
    if (up) {
        if (mFirstRow > 0)
            --mFirstRow;
    } else if (mFirstRow < d) {
        ++mFirstRow;
    }
    if (CG3DResourceSlider *slider = ScrollSlider())
        slider->mValue = float(mFirstRow) / float(d);
}

bool CG3DResourceScrollList::SetFirstRow(int row)
{
    const int d = RowCount() - mVisibleRows;
    // Out of range rows are refused, not clamped, and a list that fits refuses even row 0. The
    // slider stays where it is.
    if (d <= 0 || row < 0 || row > d)
        return false;
    mFirstRow = row;
    return true;
}

bool CG3DResourceScrollList::FollowSlider()
{
    const int d = RowCount() - mVisibleRows;
    if (d <= 0)
        return false;
    // Reverses ScrollStep: 6 spare rows and a value of 0.7 give 4.2, so row 4. The result tells
    // that the list overflows, even without a slider.
    if (CG3DResourceSlider *slider = ScrollSlider())
        mFirstRow = scrollListTrunc(float(d) * slider->mValue);
    return true;
}

void CG3DResourceScrollList::ClearSelection()
{
    for (auto &row : mRows)
        row->SetFlags(CListboxContent::FLAG_SELECTED, false);
}

void CG3DResourceScrollList::SelectCurrent()
{
    if (mCurrentRow < 0)
        return;
    // One pass selects the row and clears the others. An index past the end matches nothing and
    // leaves no row selected.
    for (size_t i = 0; i < mRows.size(); ++i)
        mRows[i]->SetFlags(CListboxContent::FLAG_SELECTED, int(i) == mCurrentRow);
}

void CG3DResourceScrollList::Click()
{
    // In pixel mode a press may become a drag, so selection waits for ClickRelease.
    if (mScrollMode == SCROLL_PIXELS)
        mDragDistance = 0;
    else
        SelectCurrent();
}

bool CG3DResourceScrollList::ClickRelease()
{
    if (mDragDistance != 0)
        return false;
    SelectCurrent();
    mDragDistance = 0;
    return true;
}

void CG3DResourceScrollList::Drag(float dy)
{
    // Limits the position before this move, so dy may overshoot until the next Drag or Step.
    ClampScroll();
    mScrollMode = SCROLL_PIXELS;
    mMoving = true;
    mSpeed = 1.25f * dy;
    mScroll += dy;
    // The fraction is cut on each call, so moves of 0.6 leave the distance at 0 and the release
    // still selects.
    mDragDistance = scrollListTrunc(float(mDragDistance) + std::fabs(dy));
}

bool CG3DResourceScrollList::Step()
{
    ClampScroll();
    if (!mMoving)
        return false;
    // A drag of 10 sets speed 12.5, which drops below 0.3 after about 50 steps. The last step
    // still moves the rows but returns false.
    mScroll += mSpeed;
    mSpeed *= 0.93f;
    if (std::fabs(mSpeed) < 0.3f) {
        mSpeed = 0;
        mMoving = false;
        return false;
    }
    return true;
}

void CG3DResourceScrollList::ClampScroll()
{
    const float h = float(UnscaledHeight());
    // Leaves up to a quarter of the height free at either end: height 200 and rows totalling 600
    // allow -450 to 50.
    const float low = float(scrollListTrunc(0.75f * h) - mTotalHeight);
    if (mScroll < low)
        mScroll = low;
    // Tested last, so it wins when the rows fill less than half the height: 80 of 200 gives low 70
    // and high 50, and mScroll ends at 50.
    const float high = float(scrollListTrunc(0.25f * h));
    if (mScroll > high)
        mScroll = high;
}

int CG3DResourceScrollList::RowAt(int y) const
{
    int top = scrollListTrunc(mScroll);
    // Pixel scrolling draws from the first row on, whatever row the scroll bar left on top.
    const int first = mScrollMode == SCROLL_PIXELS ? 0 : std::max(mFirstRow, 0);
    for (size_t i = size_t(first); i < mRows.size(); ++i) {
        const int h = mRowHeights.empty() ? mLineHeight : RowHeight(i);
        // With mScroll = -50 and rows of 20, y = 5 passes the row ends -30 and -10 and stops at
        // 10, row 2. A y above the first row also yields that row.
        if (y < top + h)
            return int(i);
        top += h;
    }
    return -1;
}

CG3DResourceSlider *CG3DResourceScrollList::ScrollSlider() const
{
    // The first slider child serves as scroll bar; callers test for null because a list can do
    // without one.
    for (auto &c : mChildren)
        if (c->mResource && c->mResource->mType == EG3DRES_SLIDER)
            return static_cast<CG3DResourceSlider *>(c->mResource);
    return nullptr;
}
