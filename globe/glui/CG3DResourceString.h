// Text of the in-GL interface: bitmap fonts (a glyph sheet and its glyph rectangles), labels
// with one text per interface language, and one-line text fields with a cursor that take
// characters and editing keys while they have the keyboard focus.
#pragma once

#include "gl/CGL_FontTableau.h"
#include "glui/CG3DResourceImage.h"

#include <string>

class CG3DResourceFont : public CG3DResource, public CGL_FontTableau
{
public:
    CG3DResourceFont() { mType = EG3DRES_FONT; }

    // The font is laid out with the whole window: its height turns top-left y into GL y.
    void Layout(const SResArea &area) override { mWindowHeight = int(area.h); }
    int UnscaledHeight() override { return GetLineHeight(); }
};

// Draws the text from the top-left point in the colour (the glyph sheet's own colours
// multiplied by it), blended; returns the end x.
int DrawTintedText(CGL_FontTableau &font, const char *text, int x, int y, const float *colour);

class CG3DResourceString : public CG3DResource, public CG3DResourceFader
{
public:
    CG3DResourceString();

    void AddReference(CG3DResource *resource) override;
    void Draw(const SResArea &area) override;
    void SetRollover(int how) override;
    // Only tests: a label is never reported as hit.
    bool Inside(const SResRect &place, SResPoint point) override
    {
        return CG3DResource::Inside(place, point);
    }
    int UnscaledWidth() override;
    int UnscaledHeight() override;
    void SetFade(float f) override;

    // The text of the window's language, the German one when that is empty.
    const std::string &ShownText() const;

    std::string mText[8];
    CG3DResourceFont *mFont = nullptr;
    float *mColor = nullptr;
    float *mNormalColor = nullptr;
};

class CG3DResourceTextfield : public CG3DResourceImgRef
{
public:
    CG3DResourceTextfield();

    void AddReference(CG3DResource *resource) override;
    void Draw(const SResArea &area) override;
    bool Inside(const SResRect &place, SResPoint point) override;

    // Editing codes of SendChar besides the accepted characters.
    enum {
        KEY_BACKSPACE = 8,
        KEY_DELETE = 16,
        KEY_LEFT = 17,
        KEY_RIGHT = 18,
        KEY_HOME = 19,
        KEY_END = 20
    };

    int SendChar(int code);
    void SetFocus(bool on);
    void UpdateCursorX();
    void ClickIndex(const int local[2]);
    void SetTextParams(float x, float y, int maxLength, int blinkPeriod);

    float *mTextColor;
    bool mEditing = false;
    bool mFull = false;
    std::string mText;
    CG3DResourceFont *mFont = nullptr;
    float mTextX = 0;
    float mTextY = 0;
    int mMaxLength = 64; // when no "TPARAMS" gives one
    int mBlinkPeriod = 50;
    int mBlinkCount = 0;
    bool mCursorShown = false;
    int mCursor = 0;
    int mCursorX = 0;
    int mClickIndex = 0;
    int mClickX = 0;
    // Characters typed just before the cursor since the text last fitted the field.
    int mTypedRun = 0;
};
