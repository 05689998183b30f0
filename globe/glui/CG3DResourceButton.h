// The clickable controls of the in-GL interface: buttons with three visual states (normal,
// rollover, pressed), a label, side images, radio groups, latching and fold-out children;
// option buttons, whose option list is made of buttons and which show the chosen label; and
// sliders, buttons whose place moves along a track with their value (0 to 1).
#pragma once

#include "glui/CG3DResourceImage.h"

class CG3DResourceBox;
class CG3DResourceList;
class CG3DResourceOButton;

class CG3DResourceButton : public CG3DResourceImgRef, public CG3DGroup
{
public:
    CG3DResourceButton();

    // Property bits of mProperties.
    enum {
        PROP_NOTEXTROLL = 0x1, // the label's colour follows the rollover state
        PROP_ROLLOVER = 0x2, // hovering shows the rollover state
        PROP_LATCHED = 0x4,
        PROP_TEXTROLL = 0x8, // keeps 0x1 when an image arrives
        PROP_KLAPPBT = 0x20, // a reset also clears the state
        PROP_TOPDRAW = 0x40,
        PROP_NOACTIVE = 0x80, // a click does not latch
        PROP_RADIO = 0x100, // a latched button stays latched when clicked again
        PROP_TEXTAUTO = 0x200 // a click focuses the first text field below the button
    };
    enum { STATE_NORMAL = 0, STATE_ROLLOVER = 1, STATE_PRESSED = 2 };

    void AddReference(CG3DResource *resource) override;
    void Draw(const SResArea &area) override;
    void Layout(const SResArea &area) override;
    void SetRollover(int how) override;
    bool Inside(const SResRect &place, SResPoint point) override;
    int UnscaledWidth() override;
    int UnscaledHeight() override;
    void SetFade(float f) override;

    void SetButtonStatus(int state);
    // The list's click on this button; the list gets the text field a "TEXTAUTO" click
    // focuses.
    void Click(CG3DResourceList &list);
    bool ClearButton();
    void SetContent(CG3DResChild *content);
    void FindGroupParent(CG3DResource *p);
    void ReleaseOthers();
    void ReleaseAll();
    void DrawStates(const SResArea &area);
    // For list rows: takes the template's looks and entries; the resources stay shared.
    void CopyFrom(const CG3DResourceButton &model);

    CG3DResourceImage *mImageLeft = nullptr;
    CG3DResourceImage *mImageRight = nullptr;
    CG3DResourceBox *mBox = nullptr;
    CG3DResourceButton *mLinkedButton = nullptr;
    int mState = STATE_NORMAL;
    CG3DResourceOButton *mOptionOwner = nullptr;
    float *mTextColor = nullptr;
    CG3DResChild *mContent = nullptr;
    int *mTracker = nullptr;
    int mRadius = 0;

protected:
    // Resets the label's rollover when the label follows the rollover state.
    void ResetLabelRollover();
    bool InsideButton(const SResRect &place, SResPoint point);
};

class CG3DResourceOButton : public CG3DResourceButton
{
public:
    CG3DResourceOButton();

    void AddReference(CG3DResource *resource) override;
    void Draw(const SResArea &area) override;
    void SetRollover(int how) override;
    bool Inside(const SResRect &place, SResPoint point) override;

    void SetOptionOffset(float x, float y, float sx, float sy);

    CG3DResourceImage *mOptionImage = nullptr;
    CG3DResChild mOptionChild;

private:
    SResRect OptionImagePlace(const SResRect &place) const;
};

class CG3DResourceSlider : public CG3DResourceButton
{
public:
    CG3DResourceSlider() { mType = EG3DRES_SLIDER; }

    // Moves the place along the track by the value (applying a pending drag first).
    void PlaceKnob(SResRect &place);
    void Drag(float coordinate);
    void Params(float out[3]) const;
    void AddPixels(float pixels);

    int mVertical = 0;
    float mValue = 0;
    float mRange = 0;
    float mKnobPos = 0;
    float mDragPos = 0;
    bool mDragPending = false;
};
