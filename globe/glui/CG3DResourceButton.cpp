/*
 * Runs the clickable controls: mState picks the picture or box colours to draw, and hit tests
 * update that state and report a hit by throwing CInsideObject instead of returning true. Layout
 * notes the label's own colour and the group parent, which drawing and clicking use later, so it
 * has to come first. A click latches or unlatches the button, releases the rest of its group
 * through the group parent and folds its children in or out. Option buttons borrow the label of
 * the chosen entry, and sliders turn a dragged coordinate into a value when they are next placed.
 */
#include <GL/glew.h>

#include "glui/CG3DResourceButton.h"

#include "glui/CG3DResourceBox.h"
#include "glui/CG3DResourceList.h"
#include "glui/CG3DResourceString.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

// Accepts null and an entry without a resource; a true result is what permits the cast to
// CG3DResourceString.
bool isString(const CG3DResChild *c)
{
    return c && c->mResource && c->mResource->mType == EG3DRES_STRING;
}

} // namespace

// CG3DResourceButton ---------------------------------------------------------------------------

CG3DResourceButton::CG3DResourceButton()
{
    mType = EG3DRES_BUTTON;
    // The label starts out following the rollover; AddReference takes that bit back when the first
    // picture arrives, unless PROP_TEXTROLL is set.
    mProperties = PROP_NOTEXTROLL | PROP_ROLLOVER | PROP_FIND_GROUPPARENT;
}

void CG3DResourceButton::AddReference(CG3DResource *resource)
{
    if (!resource)
        return;
    switch (resource->mType) {
    case EG3DRES_IMAGE: {
        auto *image = static_cast<CG3DResourceImage *>(resource);
        // Images are told apart only by the order they arrive in: main, left, right. A fourth one
        // is ignored.
        if (!mImage) {
            mImage = image;
            if (!(mProperties & PROP_TEXTROLL))
                mProperties &= ~unsigned(PROP_NOTEXTROLL);
        } else if (!mImageLeft) {
            mImageLeft = image;
        } else if (!mImageRight) {
            mImageRight = image;
        }
        break;
    }
    case EG3DRES_BOX: mBox = static_cast<CG3DResourceBox *>(resource); break;
    case EG3DRES_BUTTON:
    case EG3DRES_OBUTTON:
    // Option buttons and sliders derive from CG3DResourceButton, so one cast serves all three
    // types. A later one replaces the earlier.
    case EG3DRES_SLIDER: mLinkedButton = static_cast<CG3DResourceButton *>(resource); break;
    default: break;
    }
}

void CG3DResourceButton::Draw(const SResArea &area)
{
    // Without the depth test, whatever is drawn later covers what came before, so the call order
    // below decides what ends up on top.
    glDisable(GL_DEPTH_TEST);
    CG3DResource::Draw(area);
    DrawStates(area);
    if (isString(mContent)) {
        // The label is drawn again on top of the button's picture.
        mContent->SetStatus(EG3DSTAT_SHOWN, true);
        mContent->Draw(area);
    }
}

void CG3DResourceButton::DrawStates(const SResArea &area)
{
    const SResRect &a = area.r;
    if (mImage) {
        mImage->DrawState(mState, a);
        // Side images keep a width scale of 1 and take over only the height scale. With the place
        // at x 100, a 40 pixel wide picture and sx 2, the right one starts at 100 + 40 * 2 = 180;
        // a left one of width 10 starts at 90.
        if (mImageLeft)
            mImageLeft->DrawPlain(
                mState, SResRect {a.x - float(mImageLeft->UnscaledWidth()), a.y, 1, a.sy});
        if (mImageRight)
            mImageRight->DrawPlain(mState,
                SResRect {
                    a.x + float(mImage->mRect[0][2] - mImage->mRect[0][0]) * a.sx, a.y, 1, a.sy});
    } else if (mBox) {
        mBox->DrawBox(mState, area);
    }
    // Only the colour pointer is exchanged. Draw paints the label after this step, so the new
    // colour already shows in the same pass.
    if (mContent && (mProperties & PROP_NOTEXTROLL) && isString(mContent)) {
        auto *label = static_cast<CG3DResourceString *>(mContent->mResource);
        label->mColor = mState == STATE_ROLLOVER ? InterfaceWindow().mRollover : mTextColor;
    }
    if (mTracker)
        ++*mTracker;
}

void CG3DResourceButton::Layout(const SResArea &area)
{
    if (isString(mContent)) {
        // While the button shows its rollover, the label wears the rollover colour the button
        // lent it; that is not the colour to return to (a click lays the tree out under the
        // pointer).
        auto *label = static_cast<CG3DResourceString *>(mContent->mResource);
        if (label->mColor != InterfaceWindow().mRollover)
            mTextColor = label->mColor;
    }
    // A picture whose normal rectangle has no width is hit-tested against its rollover rectangle
    // instead.
    if (mImage && mImage->mRect[0][2] == mImage->mRect[0][0])
        mImageIndex = 1;
    FindGroupParent(mParent);
    CG3DResource::Layout(area);
}

void CG3DResourceButton::ResetLabelRollover()
{
    if ((mProperties & PROP_NOTEXTROLL) && mContent && mContent->mResource)
        mContent->mResource->SetRollover(0);
}

void CG3DResourceButton::SetRollover(int how)
{
    // 0 ends hovering only, so a pressed button stays pressed. 1 also takes the pressed look away,
    // but the latched bit goes only with PROP_KLAPPBT. Other values do nothing here.
    if (how == 0) {
        if (mState == STATE_ROLLOVER)
            mState = STATE_NORMAL;
        ResetLabelRollover();
    } else if (how == 1) {
        if (mProperties & PROP_KLAPPBT)
            SetButtonStatus(0);
        SetRollover(0);
        mState = STATE_NORMAL;
    }
}

// Tests the circle if mRadius is positive, otherwise the picture or box and then the label. Each
// return is a miss; a hit leaves by exception.
bool CG3DResourceButton::InsideButton(const SResRect &place, SResPoint p)
{
    const bool showRollover = (mProperties & PROP_ROLLOVER) && mState != STATE_PRESSED;
    bool hit = false;
    if (mRadius <= 0) {
        if (mImage) {
            hit = mImage->ContainsPoint(mImageIndex, place, p);
            // The rollover state is set before the hit is acted on; a miss ends in SetRollover(0)
            // further down, which takes it back.
            if (mImage->HasRect(1) && showRollover)
                mState = STATE_ROLLOVER;
            if (hit)
                throw CInsideObject {this};
        } else if (mBox) {
            // The qualified call skips the box's own override, so that the hit is reported in the
            // button's name.
            hit = mBox->CG3DResource::Inside(place, p);
            if (showRollover)
                mState = STATE_ROLLOVER;
            if (hit)
                throw CInsideObject {this};
        }
        // After a miss on the picture or box the label still counts as a target. Option buttons
        // stop here, as their Inside goes on to test the option image.
        if (mType == EG3DRES_OBUTTON || !mContent || !mContent->mResource) {
            SetRollover(0);
            return false;
        }
        hit = mContent->mResource->CG3DResource::Inside(place, p);
        if (showRollover)
            mState = STATE_ROLLOVER;
    } else {
        // The circle sits in the middle of the scaled place, and its rim is outside. A 40 by 20
        // place at (100, 50) has its centre at (120, 60); with radius 10 the point (126, 68) is
        // exactly 10 away and misses.
        const float cx = place.x + ScaledWidth(&place) / 2;
        const float cy = place.y + ScaledHeight(&place) / 2;
        const float dx = float(p.x) - cx, dy = float(p.y) - cy;
        hit = std::sqrt(dx * dx + dy * dy) < float(mRadius);
    }
    if (!hit) {
        SetRollover(0);
        return false;
    }
    throw CInsideObject {this};
}

bool CG3DResourceButton::Inside(const SResRect &place, SResPoint point)
{
    return InsideButton(place, point);
}

int CG3DResourceButton::UnscaledWidth()
{
    // The picture's normal rectangle goes before the box and the box before the label; 0 means
    // there is nothing to measure.
    if (mImage)
        return mImage->mRect[0][2] - mImage->mRect[0][0];
    if (mBox)
        return mBox->UnscaledWidth();
    if (mContent && mContent->mResource)
        return mContent->mResource->UnscaledWidth();
    return 0;
}

int CG3DResourceButton::UnscaledHeight()
{
    if (mImage)
        return mImage->mRect[0][3] - mImage->mRect[0][1];
    if (mBox)
        return mBox->UnscaledHeight();
    if (mContent && mContent->mResource)
        return mContent->mResource->UnscaledHeight();
    return 0;
}

void CG3DResourceButton::SetFade(float f)
{
    for (CG3DResourceImage *image : {mImage, mImageLeft, mImageRight})
        if (image)
            image->SetFade(f);
}

void CG3DResourceButton::SetButtonStatus(int state)
{
    if (mImage) {
        // Normal is accepted without looking for a rectangle, so a picture with an empty normal
        // rectangle can still be reset.
        if (state == 0) {
            mState = STATE_NORMAL;
            mProperties &= ~unsigned(PROP_LATCHED);
            return;
        }
        if (mImage->HasRect(state))
            mState = state;
    } else if (mBox && mBox->HasColors(state)) {
        mState = state;
    }
    // The latch follows the requested state and not mState: a button whose picture has no pressed
    // rectangle latches while its look stays the same. The rollover state leaves the latch alone.
    if (state == 0)
        mProperties &= ~unsigned(PROP_LATCHED);
    else if (state == STATE_PRESSED)
        mProperties |= PROP_LATCHED;
}

void CG3DResourceButton::Click(CG3DResourceList &list)
{
    // A second click closes the button again, except for a radio button, which keeps its state and
    // its children as they are.
    if (mProperties & PROP_LATCHED) {
        if (!(mProperties & PROP_RADIO)) {
            SetButtonStatus(0);
            HideSubtree();
            ResetLabelRollover();
        }
    } else if (mOptionOwner) {
        // An entry of an option list was chosen: its label goes to the option button.
        CG3DResourceOButton *owner = mOptionOwner;
        // Just the pointer is handed over, so the owner shows the entry's own child and needs it
        // to stay alive.
        owner->mContent = mContent;
        if (mContent)
            mContent->SetStatus(EG3DSTAT_SHOWN, true);
        owner->ShowChildren(false);
        mState = STATE_NORMAL;
        // If the latch stayed on, the owner's next click would take the closing branch above
        // instead of opening the option list.
        owner->mProperties &= ~unsigned(PROP_LATCHED);
        owner->mState = STATE_NORMAL;
        ReleaseOthers();
        ShowChildren(true);
        if (!(mProperties & PROP_TEXTAUTO))
            return;
    } else {
        // Since such a button is never latched by its click, every further click comes through
        // here and opens the children again.
        if (mProperties & PROP_NOACTIVE) {
            SetButtonStatus(0);
            ResetLabelRollover();
        } else {
            SetButtonStatus(STATE_PRESSED);
        }
        ReleaseOthers();
        ShowChildren(true);
        SetParent(mParent);
    }
    if (!(mProperties & PROP_TEXTAUTO))
        return;
    // Searching by type is what makes the cast below valid. If nothing is found the click ends
    // here, with the button's state already changed.
    CG3DResChild *field = FindChildByTypeDeep(EG3DRES_TEXTFIELD);
    if (!field) {
        std::cout << "+++++ CHILD=NULL!\n";
        return;
    }
    auto *textfield = static_cast<CG3DResourceTextfield *>(field->mResource);
    textfield->mEditing = true;
    textfield->SetFocus(true);
    list.SetEditedTextfield(textfield);
}

bool CG3DResourceButton::ClearButton()
{
    // The result tells whether the button was latched on entry; a radio button answers true and
    // remains latched.
    if (!(mProperties & PROP_LATCHED))
        return false;
    if (mProperties & PROP_RADIO)
        return true;
    SetButtonStatus(0);
    HideSubtree();
    ResetLabelRollover();
    return true;
}

void CG3DResourceButton::SetContent(CG3DResChild *content)
{
    // The child is not owned here and must outlive its use as a label. Null leaves the button
    // without one.
    mContent = content;
    if (content)
        content->SetStatus(EG3DSTAT_SHOWN, true);
}

void CG3DResourceButton::FindGroupParent(CG3DResource *p)
{
    int steps = 0;
    // Climbs to the nearest button, option button, dialog or root; a slider is passed over. The
    // step limit ends the walk if the parents form a ring. When nothing is found, or the property
    // bit is off, the earlier mGroupParent stays.
    while (p && (mProperties & PROP_FIND_GROUPPARENT) && ++steps < 256) {
        switch (p->mType) {
        case EG3DRES_BUTTON:
        case EG3DRES_DIALOG:
        case EG3DRES_OBUTTON:
        case EG3DRES_ROOT: mGroupParent = p; return;
        default: p = p->mParent;
        }
    }
}

void CG3DResourceButton::ReleaseOthers()
{
    // A negative mGroup means the button belongs to no group. Until a group parent is known,
    // nothing is released.
    if (mGroup >= 0 && mGroupParent)
        mGroupParent->ReleaseGroup(this, false);
}

void CG3DResourceButton::ReleaseAll()
{
    if (mGroup >= 0 && mGroupParent)
        mGroupParent->ReleaseGroup(this, true);
}

void CG3DResourceButton::CopyFrom(const CG3DResourceButton &model)
{
    // The model must be another button, since its own entries would be lost here.
    mChildren.clear();
    mReferences.clear();
    mImage = model.mImage;
    mBox = model.mBox;
    mLinkedButton = model.mLinkedButton;
    mState = model.mState;
    mOptionOwner = model.mOptionOwner;
    mTextColor = model.mTextColor;
    // The label remains the template's entry, even though the children below are copied into
    // entries of their own.
    mContent = model.mContent;
    mName = model.mName;
    mType = model.mType;
    mParent = model.mParent;
    mReferences = model.mReferences;
    for (const auto &c : model.mChildren)
        mChildren.push_back(std::make_unique<CG3DResChild>(*c));
}

// CG3DResourceOButton ----------------------------------------------------------------------------

CG3DResourceOButton::CG3DResourceOButton()
{
    mType = EG3DRES_OBUTTON;
    // Hovering alone therefore does not switch an option button to its rollover state in
    // InsideButton.
    mProperties &= ~unsigned(PROP_ROLLOVER);
}

void CG3DResourceOButton::AddReference(CG3DResource *resource)
{
    // Once the main picture is set, further images become the option image and not side images;
    // the last one wins.
    if (resource && resource->mType == EG3DRES_IMAGE && mImage)
        mOptionImage = static_cast<CG3DResourceImage *>(resource);
    else
        CG3DResourceButton::AddReference(resource);
}

SResRect CG3DResourceOButton::OptionImagePlace(const SResRect &a) const
{
    // Directly right of the main picture: x 10, width 30 and sx 1.5 give 55. Drawing and hit
    // testing share this place, and both check mImage beforehand.
    return SResRect {a.x + float(mImage->mRect[0][2] - mImage->mRect[0][0]) * a.sx, a.y, 1, 1};
}

void CG3DResourceOButton::Draw(const SResArea &area)
{
    DrawStates(area);
    if (mOptionImage && mImage)
        mOptionImage->DrawPlain(mState, OptionImagePlace(area.r));
    CG3DResource::Draw(area);
    if (mContent) {
        // The entry's fields are copied on each draw, so a new choice shows at once, while
        // mOptionChild keeps its own offset from SetOptionOffset.
        mOptionChild.mResource = mContent->mResource;
        mOptionChild.mStatus = mContent->mStatus;
        mOptionChild.mAlign = mContent->mAlign;
        mOptionChild.mStretch = mContent->mStretch;
        mOptionChild.Draw(area);
    }
}

void CG3DResourceOButton::SetRollover(int how)
{
    // Ties the referenced buttons to this one, so that their Click takes the option branch and
    // their label colour is left alone.
    if (how == 2) {
        for (auto &r : mReferences) {
            if (r.mResource && r.mResource->IsButtonKind()) {
                auto *option = static_cast<CG3DResourceButton *>(r.mResource);
                option->mProperties &= ~unsigned(PROP_NOTEXTROLL);
                option->mOptionOwner = this;
            }
        }
    }
    CG3DResourceButton::SetRollover(how);
}

bool CG3DResourceOButton::Inside(const SResRect &place, SResPoint point)
{
    // Coming back from this call already means a miss, so the result is not needed.
    InsideButton(place, point);
    if (mOptionImage && mImage) {
        if (mOptionImage->ContainsPoint(mImageIndex, OptionImagePlace(place), point))
            throw CInsideObject {this};
        SetRollover(0);
    }
    return false;
}

void CG3DResourceOButton::SetOptionOffset(float x, float y, float sx, float sy)
{
    mOptionChild.mOffset = SResRect {x, y, sx, sy};
}

// CG3DResourceSlider ------------------------------------------------------------------------------

void CG3DResourceSlider::PlaceKnob(SResRect &place)
{
    // A drag becomes a value only here, because the track's start is the place before it is moved.
    // Start 100, range 200 and a drag to 150 give 0.25; a drag to 350 gives 1.25 and is held at 1.
    // A range of 0 gives 0.
    if (mDragPending) {
        const float start = mVertical ? place.y : place.x;
        mDragPending = false;
        const float v = mRange > 0 ? (mDragPos - start) / mRange : 0;
        mValue = std::min(std::max(v, 0.0f), 1.0f);
    }
    if (mVertical == 0) {
        place.x += mValue * mRange;
        mKnobPos = place.x;
    } else if (mVertical == 1) {
        place.y += mValue * mRange;
        mKnobPos = place.y;
    }
}

void CG3DResourceSlider::Drag(float coordinate)
{
    // Only the last coordinate before the next PlaceKnob counts; until then mValue is the old one.
    mDragPos = coordinate;
    mDragPending = true;
}

void CG3DResourceSlider::Params(float out[3]) const
{
    out[0] = mKnobPos;
    out[1] = mRange;
    out[2] = mValue;
}

void CG3DResourceSlider::AddPixels(float pixels)
{
    // Keeps the division below from meeting a zero range. With range 200, 50 pixels move the value
    // from 0.5 to 0.75.
    if (mRange <= 0)
        return;
    mValue = std::min(std::max(mValue + pixels / mRange, 0.0f), 1.0f);
}
