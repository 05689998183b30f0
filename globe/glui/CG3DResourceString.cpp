/*
 * Draws interface text with blending: a label that picks its text by language, and a one-line
 * input field with a cursor. In the field, Inside turns a click into a character index, SetFocus
 * makes that the cursor, SendChar edits the text there, and Draw takes characters back out when
 * the result is too wide. Cursor index and pixel offset are separate members, so code that moves
 * mCursor has to bring mCursorX up to date, mostly through UpdateCursorX.
 */
#include <GL/glew.h>

#include "glui/CG3DResourceString.h"

#include <cstring>
#include <vector>

namespace {

int stringTrunc(float v)
{
    return int(v);
}

// Characters a text field accepts besides "$"; the umlauts and sharp s (town names) in the
// system code page, Windows-1252, which the fonts' glyph tables follow.
const char kAccepted[] = "+,:-.* ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789(/)'"
                         "\xc4\xd6\xdc\xe4\xf6\xfc\xdf";

} // namespace

// Returns the end position reported by the font, which the text field compares with its width.
// Texturing and blending are off afterwards even if they were on before, so a caller that needs
// them has to enable them again. A null colour means opaque white.
int DrawTintedText(CGL_FontTableau &font, const char *text, int x, int y, const float *colour)
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (colour)
        glColor4fv(colour);
    else
        glColor4f(1, 1, 1, 1);
    const int end = font.DrawTextTop(text, x, y);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    UseDefaultColor();
    return end;
}

// CG3DResourceString -------------------------------------------------------------------------

CG3DResourceString::CG3DResourceString()
{
    mType = EG3DRES_STRING;
    mNormalColor = DefaultWhite();
}

void CG3DResourceString::AddReference(CG3DResource *resource)
{
    if (resource && resource->mType == EG3DRES_FONT)
        mFont = static_cast<CG3DResourceFont *>(resource);
}

const std::string &CG3DResourceString::ShownText() const
{
    const int language = InterfaceWindow().mLanguage;
    // A language out of range or without a text falls back on entry 0, so a partly translated
    // label still shows something.
    if (language >= 0 && language < 8 && !mText[language].empty())
        return mText[language];
    return mText[0];
}

void CG3DResourceString::Draw(const SResArea &area)
{
    if (mFont)
        DrawTintedText(
            *mFont, ShownText().c_str(), stringTrunc(area.r.x), stringTrunc(area.r.y), mColor);
}

void CG3DResourceString::SetRollover(int how)
{
    // Zero restores the normal colour; other values leave the current one.
    if (how == 0)
        mColor = mNormalColor;
}

int CG3DResourceString::UnscaledWidth()
{
    // Measures the text of the current language, so the width can change with mLanguage.
    return mFont ? mFont->GetTextWidth(ShownText().c_str()) : 0;
}

int CG3DResourceString::UnscaledHeight()
{
    return mFont ? mFont->GetLineHeight() : 0;
}

void CG3DResourceString::SetFade(float f)
{
    // Alpha goes into the array mColor points to. After SetRollover(0) that is also the normal
    // colour, so the fade outlasts a rollover.
    if (mColor)
        mColor[3] = f;
}

// CG3DResourceTextfield -------------------------------------------------------------------

CG3DResourceTextfield::CG3DResourceTextfield()
{
    // One array serves all text fields that keep the default, so writing through mTextColor would
    // recolour them together.
    static float black[4] = {0, 0, 0, 1};
    mType = EG3DRES_TEXTFIELD;
    mTextColor = black;
}

void CG3DResourceTextfield::AddReference(CG3DResource *resource)
{
    if (!resource)
        return;
    if (resource->mType == EG3DRES_IMAGE)
        mImage = static_cast<CG3DResourceImage *>(resource);
    else if (resource->mType == EG3DRES_FONT)
        mFont = static_cast<CG3DResourceFont *>(resource);
}

void CG3DResourceTextfield::Draw(const SResArea &area)
{
    const SResRect &a = area.r;
    // Picture 0 of mImage is the field's background, picture 1 the cursor drawn further down.
    if (mImage)
        mImage->DrawPlain(0, a);
    const float tx = a.x + mTextX, ty = a.y + mTextY;
    if (mFont && !mEditing) {
        const float colour[4] = {0, 0, 0.2f, 1};
        DrawTintedText(*mFont, mText.c_str(), stringTrunc(tx), stringTrunc(ty), colour);
    } else if (mFont) {
        const int w0 = mImage ? mImage->mRect[0][2] - mImage->mRect[0][0] : 0;
        const int h0 = mImage ? mImage->mRect[0][3] - mImage->mRect[0][1] : 0;
        glEnable(GL_SCISSOR_TEST);
        // glScissor wants the lower left corner, so the height is taken off the flipped top: 500
        // with h0 = 20 gives 480. Overlong text is clipped here during the frame in which it is
        // found too wide.
        glScissor(stringTrunc(a.x), stringTrunc(InterfaceFlipY(a.y)) - h0, w0 - 8, h0);
        const int end
            = DrawTintedText(*mFont, mText.c_str(), stringTrunc(tx), stringTrunc(ty), mTextColor);
        // With a.x = 100 and w0 = 200 the text may end at 288 at most.
        if (float(end) > float(w0) + a.x - 12 && !mText.empty()) {
            // Too wide: one character less per frame until it fits.
            mFull = true;
            // mTypedRun counts characters inserted since the text last fitted. If X typed into
            // ABCD gives ABXCD with the cursor at 3, index 2 goes and the cursor returns to 2.
            // With no such run the last character goes instead.
            if (mTypedRun > 0 && mCursor > 0 && mCursor <= int(mText.size())) {
                // A key typed into the middle is the one refused, not the end of the text.
                mText.erase(size_t(mCursor) - 1, 1);
                --mCursor;
                --mTypedRun;
                UpdateCursorX();
            } else {
                mText.pop_back();
            }
            mFull = false;
            // The cursor stays on the text: past its end it would sit after a character that
            // is gone.
            if (mCursor > int(mText.size())) {
                mCursor = int(mText.size());
                UpdateCursorX();
            }
        } else {
            mTypedRun = 0;
        }
        if (++mBlinkCount > mBlinkPeriod)
            mBlinkCount = 0;
        mCursorShown = true;
        if (mImage)
            mImage->DrawPlain(1, SResRect {tx + float(mCursorX), ty, 1, 1});
        glDisable(GL_SCISSOR_TEST);
    }
    // Comes after the scissor test is off, so what the base class draws is not cut to the field.
    CG3DResource::Draw(area);
}

bool CG3DResourceTextfield::Inside(const SResRect &place, SResPoint point)
{
    int local[2];
    if (mImage && mImage->ContainsPointLocal(0, place, point, local)) {
        // The index has to be stored before the throw, since SetFocus takes the cursor from it.
        // Without an image the field cannot be hit.
        ClickIndex(local);
        throw CInsideObject {this};
    }
    return false;
}

int CG3DResourceTextfield::SendChar(int code)
{
    if (mFull)
        return 0;
    const int length = int(mText.size());
    // Both bounds matter: strchr would find code 0 as the string's terminator, and it converts to
    // char, so 321 would pass as 65, the letter A.
    const bool accepted
        = code > 0 && code < 256 && (code == '$' || std::strchr(kAccepted, code) != nullptr);
    if (accepted) {
        if (length < mMaxLength) {
            // Insertion needs a position within the text, which may have become shorter than the
            // cursor index.
            mCursor = std::min(std::max(mCursor, 0), length);
            mText.insert(mText.begin() + mCursor, char(code));
            ++mCursor;
            ++mTypedRun;
            UpdateCursorX();
        }
        // A character beyond mMaxLength is dropped but still reported as handled.
        return 1;
    }
    // An editing or unknown key ends the typed run, so a later overflow is not blamed on
    // characters typed before it.
    mTypedRun = 0;
    switch (code) {
    case KEY_BACKSPACE:
        if (mText.empty())
            return 0;
        if (mCursor > 0) {
            // The cursor may exceed the length, so the index is limited first; the text is known
            // not to be empty here.
            mText.erase(std::min(mCursor, length) - 1, 1);
            --mCursor;
        }
        UpdateCursorX();
        break;
    case KEY_DELETE:
        if (mText.empty())
            return 0;
        if (mCursor >= 0 && mCursor < length)
            mText.erase(mCursor, 1);
        UpdateCursorX();
        break;
    case KEY_LEFT:
        if (mCursor >= 1) {
            --mCursor;
            UpdateCursorX();
        }
        break;
    case KEY_RIGHT:
        if (mCursor < length) {
            ++mCursor;
            UpdateCursorX();
        }
        break;
    case KEY_HOME:
        mCursor = 0;
        mCursorX = 0;
        break;
    case KEY_END:
        mCursor = length;
        UpdateCursorX();
        break;
    default: break;
    }
    return 1;
}

void CG3DResourceTextfield::SetFocus(bool on)
{
    ShowChildren(on);
    mTypedRun = 0;
    if (on) {
        mCursor = mClickIndex;
        // Stays in force if UpdateCursorX cannot measure, for instance without a font.
        mCursorX = mClickX;
        UpdateCursorX();
    }
}

void CG3DResourceTextfield::UpdateCursorX()
{
    if (mCursor <= 0) {
        mCursorX = 0;
        return;
    }
    if (!mFont)
        return;
    std::vector<int> positions;
    mFont->GetCharPositions(mText.c_str(), positions);
    // Entry i is where character i ends, so the cursor after n characters takes entry n - 1: ends
    // of 8, 17 and 25 put cursor 2 at 17. With too few entries the old offset stays.
    if (int(positions.size()) >= mCursor)
        mCursorX = positions[size_t(mCursor) - 1];
}

void CG3DResourceTextfield::ClickIndex(const int local[2])
{
    if (mText.empty() || !mFont) {
        mClickIndex = 0;
        mClickX = 0;
        return;
    }
    std::vector<int> positions;
    mFont->GetCharPositions(mText.c_str(), positions);
    for (size_t i = 0; i < positions.size(); ++i) {
        // The first character ending right of the click gets the cursor in front of it. With ends
        // 8, 17 and 25 a click at 12 gives index 1 and offset 8; a click past 25 goes to the end
        // of the text.
        if (positions[i] > local[0]) {
            mClickIndex = int(i);
            mClickX = i == 0 ? 0 : positions[i - 1];
            return;
        }
    }
    mClickIndex = int(mText.size());
    mClickX = mFont->GetTextWidth(mText.c_str());
}

void CG3DResourceTextfield::SetTextParams(float x, float y, int maxLength, int blinkPeriod)
{
    mTextX = x;
    mTextY = y;
    // Checked on insertion by SendChar, so a smaller limit does not shorten text already present.
    mMaxLength = maxLength;
    mBlinkPeriod = blinkPeriod;
}
