// Argument kinds: P a pointer to SG3DcomParams; N a pointer to a zero-terminated name. The
// others: the window record (0), a zero-terminated path (1), one character (5), a point of two
// int (6); commands without an argument ignore it.
#include "glui/EG3Dcom.h"

#include "glui/CG3DResourceBox.h"
#include "glui/CG3DResourceButton.h"
#include "glui/CG3DResourceKnot.h"
#include "glui/CG3DResourceList.h"
#include "glui/CG3DResourceScrollList.h"
#include "glui/CG3DResourceString.h"
#include "util/MessageBoxes.h"

#include <algorithm>
#include <iostream>

namespace {

// The code turns a command number and an untyped pointer into work on one shared resource list,
// which this variable holds. EG3Dcom checks the number and that the list exists, run casts the
// argument to the kind the command expects, and small helpers find the entry or resource and test
// its type before a cast. EG3DcomInit creates the list, so it has to come before the commands that
// need one. Many commands work in two steps: a search leaves its find in the record's mCurrent,
// and a later command acts on it. Interface errors travel as CErrorMessage exceptions up to
// EG3Dcom.
CG3DResourceList *gList = nullptr;

// Cuts toward zero rather than rounding: 3.9 gives 3 and -0.5 gives 0. The value must fit an int,
// as the language leaves the conversion undefined otherwise.
int comTrunc(float v)
{
    return int(v);
}

// mCurrent is a void pointer, so this cast trusts the caller: the record must hold a child entry
// here. A resource left by EG3DcomSearchResource or EG3DcomGetInsideObject would be read as the
// wrong type.
CG3DResChild *entryOf(const SG3DcomParams *p)
{
    return p ? static_cast<CG3DResChild *>(p->mCurrent) : nullptr;
}

// The resource of the record's child entry when it has the type.
template <typename T> T *entryResource(const SG3DcomParams *p, int type)
{
    CG3DResChild *c = entryOf(p);
    // mType is the only evidence for the downcast, so the type constant passed in must belong to
    // T. A null record, entry or resource and a wrong type all end as null, which callers treat as
    // nothing to do.
    return c && c->mResource && c->mResource->mType == type ? static_cast<T *>(c->mResource)
                                                            : nullptr;
}

CG3DResChild *searchChild(const std::string &name)
{
    return gList ? gList->SearchChild(name) : nullptr;
}

// Like entryResource, but it finds the entry by name in the list and neither reads nor changes the
// record's mCurrent.
template <typename T> T *searchTyped(const std::string &name, int type)
{
    CG3DResChild *c = searchChild(name);
    return c && c->mResource && c->mResource->mType == type ? static_cast<T *>(c->mResource)
                                                            : nullptr;
}

// The list box of a list box command; for the fatal kind another type ends the program.
CG3DResourceScrollList *listBox(const SG3DcomParams *p, const char *fatalSuffix)
{
    CG3DResChild *c = entryOf(p);
    if (!c || !c->mResource)
        return nullptr;
    if (c->mResource->mType == EG3DRES_LISTBOX)
        return static_cast<CG3DResourceScrollList *>(c->mResource);
    // The suffix does two jobs: it selects the strict treatment and completes the message after
    // the record's mName. A missing entry or resource is not fatal in either kind; it returns null
    // above.
    if (fatalSuffix)
        throw CErrorMessage {EG3DERR_WRONGTYPE, p->mName + fatalSuffix, "", 0};
    return nullptr;
}

// Performs the click on whatever the list holds as hovered and reports it through the record,
// which may be null when only the effect matters. It uses gList untested, so callers must have
// made sure that the list exists.
int clickHovered(SG3DcomParams *p)
{
    std::string name;
    CG3DResChild *entry = nullptr;
    if (!gList->LeftMouseClick(&name, &entry)) {
        // A miss clears mCurrent so that an entry from an earlier command is not taken for the
        // clicked one. The other fields keep their old values.
        if (p)
            p->mCurrent = nullptr;
        return 0;
    }
    if (!p)
        return 1;
    p->mName = name;
    p->mCurrent = entry;
    p->mValue = 0;
    // The click may give a name without a child entry; the resource is then looked up by that
    // name. In that case the function returns 1 while mCurrent is null, so callers must test
    // mCurrent before using it.
    CG3DResource *r = entry ? entry->mResource : gList->SearchResource(name);
    if (r && r->mType == EG3DRES_BUTTON) {
        const int state = static_cast<CG3DResourceButton *>(r)->mState;
        // mValue tells the caller what was hit: 1 for a button now pressed, 2 for a button in
        // rollover state, 4 for a slider, and 0 for other button states and other resources. The
        // state is read after the click, so it is the resulting one.
        p->mValue = state == CG3DResourceButton::STATE_PRESSED ? 1
            : state == CG3DResourceButton::STATE_ROLLOVER      ? 2
                                                               : 0;
    } else if (r && r->mType == EG3DRES_SLIDER) {
        p->mValue = 4;
    }
    return 1;
}

// The argument must not be null, because it becomes a std::string in the search; the commands in
// run test it first. Returns 1 if the name was found, whether or not the bits changed.
int setStatusByName(void *argument, unsigned bits, bool on)
{
    CG3DResChild *c = searchChild(static_cast<const char *>(argument));
    if (!c)
        return 0;
    c->SetStatus(bits, on);
    return 1;
}

// Differs from setStatusByName in that it also passes the change to the children of the entry's
// resource, where there is one.
int showByName(void *argument, bool on)
{
    CG3DResChild *c = searchChild(static_cast<const char *>(argument));
    if (!c)
        return 0;
    c->SetStatus(EG3DSTAT_SHOWN, on);
    if (c->mResource)
        c->mResource->ShowChildren(on);
    return 1;
}

// Fixes the layout shared by EG3DcomGetTableau and EG3DcomGetTexHandle: handle, width, height,
// bits. The target needs room for four ints.
void fillTexture(CG3DResourceTableau *t, int *out)
{
    out[0] = int(t->mHandle);
    out[1] = t->mWidth;
    out[2] = t->mHeight;
    out[3] = t->mBits;
}

int run(int command, void *argument)
{
    // The cast is made for every command, but p is a real record only for those that take one. A
    // command that receives a name, path, character or point must use argument and leave p alone.
    auto *p = static_cast<SG3DcomParams *>(argument);
    switch (command) {
    // General, drawing and input ---------------------------------------------------------
    case EG3DcomSetGlobals: SetInterfaceWindow(static_cast<SInterfaceWindow *>(argument)); return 0;
    case EG3DcomInit:
        // A second EG3DcomInit keeps the existing list and reads the further file into it, so
        // pointers from EG3DcomResourceList stay valid.
        if (!gList)
            gList = new CG3DResourceList; // kept until the program ends
        if (argument)
            gList->Read(static_cast<const char *>(argument));
        return 0;
    case EG3DcomDraw:
        if (gList)
            gList->Draw();
        return 0;
    case EG3DcomAdjust:
        if (gList)
            gList->Adjust();
        return 0;
    case EG3DcomReload:
        if (gList)
            gList->Reload();
        return 0;
    case EG3DcomSendChar:
        if (!gList || !gList->EditedTextfield() || !argument)
            return 0;
        // Reading through unsigned char keeps bytes above 127 positive: the byte 0xE4 is read as
        // 228, not as -28.
        gList->EditedTextfield()->SendChar(*static_cast<unsigned char *>(argument));
        return 1;
    case EG3DcomRollover: {
        if (!gList || !argument)
            return 0;
        const int *xy = static_cast<const int *>(argument);
        return gList->Rollover(SResPoint {xy[0], xy[1]});
    }
    case EG3DcomLeftMouseClick:
        if (!gList) {
            if (p)
                p->mCurrent = nullptr;
            return 0;
        }
        return clickHovered(p);
    case EG3DcomResetTooltipp:
        if (gList)
            gList->ResetTooltipp();
        return 0;
    case EG3DcomGetInsideObject:
        if (!gList || !gList->Hovered())
            return 0;
        if (p) {
            // This stores the hovered resource, not a child entry. Commands that go through
            // entryOf need an EG3DcomSearchChild first.
            p->mCurrent = gList->Hovered();
            p->mName = gList->Hovered()->mName;
        }
        return 1;
    case EG3DcomSimulateClick: {
        CG3DResChild *c = p ? searchChild(p->mName) : nullptr;
        if (!c || !c->mResource || c->mResource->mType != EG3DRES_BUTTON)
            return 0;
        // clickHovered acts on the hovered resource, so the button is made the hovered one for the
        // call and the hover is dropped afterwards. The scratch record takes the click's results,
        // which leaves the caller's record unchanged. The return value 1 means that the button was
        // found, not what the click did.
        gList->SetHovered(c->mResource);
        SG3DcomParams scratch;
        clickHovered(&scratch);
        gList->SetHovered(nullptr);
        return 1;
    }
    case EG3DcomTimer: return gList ? gList->Timer() : 0;
    case EG3DcomBackDraw: return 0;
    case EG3DcomResetInsideObject:
        if (gList)
            gList->SetHovered(nullptr);
        return 0;
    case EG3DcomInside: {
        CG3DResChild *c = entryOf(p);
        if (!c || !c->mResource)
            return 0;
        try {
            // Inside reports a hit by throwing CInsideObject, so the catch is the normal path for
            // a point within the resource and a plain return means outside. Other exceptions pass
            // on to the callers.
            c->mResource->Inside(c->mPos, SResPoint {comTrunc(p->mPos[0]), comTrunc(p->mPos[1])});
        } catch (const CInsideObject &) {
            return 1;
        }
        return 0;
    }

    // Search and placing ----------------------------------------------------------------
    case EG3DcomSearchChild:
        if (!p)
            return 0;
        p->mCurrent = searchChild(p->mName);
        return p->mCurrent ? 1 : 0;
    case EG3DcomSearchResource:
        if (!p)
            return 0;
        p->mCurrent = gList ? gList->SearchResource(p->mName) : nullptr;
        // Unlike the child search, a miss is also written to standard output. In both searches it
        // sets mCurrent to null, replacing the earlier find.
        if (!p->mCurrent)
            std::cout << "***** EG3DcomSearchResource NOT found:" << p->mName << "\n";
        return p->mCurrent ? 1 : 0;
    case EG3DcomSearchChildParent: {
        if (!p)
            return 0;
        // Here mText names the parent and mName the child below it. The two failures differ: an
        // unknown parent returns 0 and leaves mCurrent as it was, while a child missing under a
        // known parent throws, which EG3Dcom turns into the end of the program.
        CG3DResChild *parent = searchChild(p->mText);
        if (!parent)
            return 0;
        CG3DResChild *c = gList->SearchChildBelow(parent->mResource, p->mName);
        if (!c)
            throw CErrorMessage {EG3DERR_CHILDMISSING, p->mName + " not found", "", 0};
        p->mCurrent = c;
        return 1;
    }
    case EG3DcomSetChildPos:
    case EG3DcomAddChildPos: {
        CG3DResChild *c = entryOf(p);
        if (!c)
            return 0;
        // Both commands hand mPos and mValue on together, so a record reused from a search or
        // click needs mValue set on purpose.
        if (command == EG3DcomSetChildPos)
            c->SetOffset(p->mPos, p->mValue);
        else
            c->MoveOffset(p->mPos, p->mValue);
        return 1;
    }
    case EG3DcomGetChildPos: {
        CG3DResChild *c = entryOf(p);
        if (!c)
            return 0;
        // Reads the entry's mPos, while the set and add commands above work through SetOffset and
        // MoveOffset. EG3DcomGetChildOffset is the command that reads mOffset.
        p->mPos[0] = c->mPos.x;
        p->mPos[1] = c->mPos.y;
        return 1;
    }
    case EG3DcomGetChildOffset: {
        CG3DResChild *c = entryOf(p);
        if (!c)
            return 0;
        p->mPos[0] = c->mOffset.x;
        p->mPos[1] = c->mOffset.y;
        return 1;
    }
    case EG3DcomGetChildSize:
        // The size comes back in mPos. The return value is 0 with or without an entry, so it
        // cannot serve as a success test.
        if (CG3DResChild *c = entryOf(p)) {
            p->mPos[0] = c->Width();
            p->mPos[1] = c->Height();
        }
        return 0;
    case EG3DcomSetScale:
        if (CG3DResChild *c = entryOf(p)) {
            c->mOffset.sx = p->mPos[0];
            c->mOffset.sy = p->mPos[1];
        }
        return 0;

    // Showing, enabling, knots and groups ------------------------------------------------
    case EG3DcomActivateKnot: {
        CG3DResChild *c = argument ? searchChild(static_cast<const char *>(argument)) : nullptr;
        if (!c || !c->mResource || c->mResource->mType != EG3DRES_KNOT)
            return 0;
        auto *knot = static_cast<CG3DResourceKnot *>(c->mResource);
        // Only a knot with a group number of 0 or more and a parent goes through the parent's
        // SelectKnot; a knot with a negative group is merely shown. The entry's own shown bit is
        // set after the selection in both cases.
        if (knot->mGroup >= 0 && knot->mParent)
            knot->mParent->SelectKnot(knot);
        c->SetStatus(EG3DSTAT_SHOWN, true);
        return 1;
    }
    case EG3DcomDeactivateKnot:
        // Clears only the entry's shown bit; EG3DcomDeactivate also calls ShowChildren on the
        // resource.
        return argument ? setStatusByName(argument, EG3DSTAT_SHOWN, false) : 0;
    case EG3DcomActivate: return argument ? showByName(argument, true) : 0;
    case EG3DcomDeactivate: return argument ? showByName(argument, false) : 0;
    case EG3DcomEnable: return argument ? setStatusByName(argument, EG3DSTAT_ENABLED, true) : 0;
    case EG3DcomDisable: return argument ? setStatusByName(argument, EG3DSTAT_ENABLED, false) : 0;
    case EG3DcomSetInvisible:
        // The bit means hidden, so the sense is reversed against the enable commands: true hides
        // and false reveals. It is separate from EG3DSTAT_SHOWN, so revealing an entry does not
        // activate it.
        return argument ? setStatusByName(argument, EG3DSTAT_INVISIBLE, true) : 0;
    case EG3DcomSetVisible:
        return argument ? setStatusByName(argument, EG3DSTAT_INVISIBLE, false) : 0;
    case EG3DcomDeactivateGroup: {
        if (!gList || !p)
            return 0;
        CG3DResChild *c = searchChild(p->mName);
        // The hover is dropped before the buttons are released, and the list is adjusted at the
        // end. Both happen even when the name matches nothing or is not a button kind.
        gList->SetHovered(nullptr);
        if (c && c->mResource && c->mResource->IsButtonKind()) {
            auto *b = static_cast<CG3DResourceButton *>(c->mResource);
            b->ReleaseAll();
        }
        gList->Adjust();
        return 0;
    }
    case EG3DcomFadeRecursive:
        if (CG3DResChild *c = entryOf(p))
            if (c->mResource)
                c->mResource->SetFadeDeep(p->mPos[0]);
        return 0;
    case EG3DcomSetTranspMinMax:
        if (CG3DResChild *c = entryOf(p)) {
            // The limits belong to the fader base, which no single mType value stands for, so the
            // type is tested with dynamic_cast. A null resource also gives null here. mData must
            // point to two floats, minimum then maximum.
            auto *fader = dynamic_cast<CG3DResourceFader *>(c->mResource);
            const float *mm = static_cast<const float *>(p->mData);
            if (fader && mm) {
                fader->mFadeMin = mm[0];
                fader->mFadeMax = mm[1];
            }
        }
        return 0;

    // Buttons, option buttons and sliders ------------------------------------------------
    case EG3DcomSetButton:
        // Only the lowest bit of mValue counts: 1 presses the button and 0 resets it. The value 2
        // that a click reports for rollover therefore resets it too.
        if (auto *b = p ? searchTyped<CG3DResourceButton>(p->mName, EG3DRES_BUTTON) : nullptr)
            b->SetButtonStatus((p->mValue & 1) ? CG3DResourceButton::STATE_PRESSED : 0);
        return 0;
    case EG3DcomGetButton:
        // Rollover counts as not pressed and gives 0. If no button has the name, mValue keeps what
        // the caller put there, so preset it when that matters.
        if (auto *b = p ? searchTyped<CG3DResourceButton>(p->mName, EG3DRES_BUTTON) : nullptr)
            p->mValue = b->mState == CG3DResourceButton::STATE_PRESSED ? 1 : 0;
        return 0;
    case EG3DcomClrButton:
        if (auto *b = p ? searchTyped<CG3DResourceButton>(p->mName, EG3DRES_BUTTON) : nullptr) {
            b->ClearButton();
            return 1;
        }
        return 0;
    case EG3DcomSwitchChildren:
        if (auto *b = argument ? searchTyped<CG3DResourceButton>(
                          static_cast<const char *>(argument), EG3DRES_BUTTON)
                               : nullptr) {
            b->SetButtonStatus(0);
            b->HideSubtree();
            // With this property set, the rollover of the button's content is reset as well, after
            // the button's own state and its subtree.
            if ((b->mProperties & CG3DResourceButton::PROP_NOTEXTROLL) && b->mContent
                && b->mContent->mResource)
                b->mContent->mResource->SetRollover(0);
        }
        return 0;
    case EG3DcomSetOption:
        if (auto *o = entryResource<CG3DResourceOButton>(p, EG3DRES_OBUTTON)) {
            o->SetContent(static_cast<CG3DResChild *>(p->mData));
            return 1;
        }
        return 0;
    case EG3DcomSetButtonTracker:
        if (auto *b = entryResource<CG3DResourceButton>(p, EG3DRES_BUTTON))
            b->mTracker = static_cast<int *>(p->mData);
        return 0;
    case EG3DcomSetSliderPos:
        if (auto *s = entryResource<CG3DResourceSlider>(p, EG3DRES_SLIDER))
            s->mValue = p->mPos[0];
        return 0;
    case EG3DcomAddSliderAbs:
        if (auto *s = entryResource<CG3DResourceSlider>(p, EG3DRES_SLIDER)) {
            // mPos[0] goes in as a pixel distance and mPos[1] comes back as the resulting slider
            // value, so the second element is overwritten.
            s->AddPixels(p->mPos[0]);
            p->mPos[1] = s->mValue;
        }
        return 0;
    case EG3DcomSetSliderAbs:
        if (auto *s = entryResource<CG3DResourceSlider>(p, EG3DRES_SLIDER))
            s->Drag(p->mPos[0]);
        return 0;
    case EG3DcomGetSliderParams:
        if (auto *s = entryResource<CG3DResourceSlider>(p, EG3DRES_SLIDER)) {
            if (!p->mData)
                return 0;
            s->Params(static_cast<float *>(p->mData));
            return 1;
        }
        return 0;

    // Images and tableaus ----------------------------------------------------------------
    case EG3DcomRotateImage: {
        CG3DResChild *c = entryOf(p);
        if (!c || !c->mResource || !p->mData)
            return 0;
        // The angle comes through mData as one float, not through mPos. Images take it themselves;
        // button kinds pass it to their own SetRotation, whose answer decides the result.
        const float degrees = *static_cast<const float *>(p->mData);
        if (c->mResource->mType == EG3DRES_IMAGE) {
            static_cast<CG3DResourceImage *>(c->mResource)->SetRotation(degrees);
            return 1;
        }
        if (c->mResource->IsButtonKind())
            return static_cast<CG3DResourceButton *>(c->mResource)->SetRotation(degrees) ? 1 : 0;
        return 0;
    }
    case EG3DcomGetImageKoors:
        if (auto *i = entryResource<CG3DResourceImage>(p, EG3DRES_IMAGE)) {
            // mData needs room for four floats. Without it nothing is copied, yet the result is
            // still 1 because the image was found.
            if (p->mData)
                std::copy(i->mDrawn, i->mDrawn + 4, static_cast<float *>(p->mData));
            return 1;
        }
        return 0;
    case EG3DcomSetImageTransp:
        if (auto *i = entryResource<CG3DResourceImage>(p, EG3DRES_IMAGE)) {
            i->SetFade(p->mPos[0]);
            return 1;
        }
        return 0;
    case EG3DcomSetImageColor:
        if (auto *i = entryResource<CG3DResourceImage>(p, EG3DRES_IMAGE)) {
            if (p->mData)
                std::copy_n(static_cast<const float *>(p->mData), 4, i->mColor);
            return 1;
        }
        return 0;
    case EG3DcomLoadTableau:
    case EG3DcomUnloadTableau: {
        CG3DResource *r = gList && argument
            ? gList->SearchResource(static_cast<const char *>(argument))
            : nullptr;
        if (!r || r->mType != EG3DRES_TABLEAU)
            return 0;
        auto *t = static_cast<CG3DResourceTableau *>(r);
        // Unloading returns 0 even when it was done; only loading answers 1, and only loading is
        // followed by an adjustment of the list.
        if (command == EG3DcomUnloadTableau) {
            t->Unload();
            return 0;
        }
        t->Load();
        gList->Adjust();
        return 1;
    }
    case EG3DcomLoadTableauFilename: {
        // mCurrent must hold a resource here, as EG3DcomSearchResource leaves it, and mData the
        // zero-terminated path. The list is adjusted only after a successful load.
        auto *r = p ? static_cast<CG3DResource *>(p->mCurrent) : nullptr;
        if (!r || r->mType != EG3DRES_TABLEAU || !p->mData)
            return 0;
        if (!static_cast<CG3DResourceTableau *>(r)->Load(static_cast<const char *>(p->mData)))
            return 0;
        gList->Adjust();
        return 1;
    }
    case EG3DcomGetTableau: {
        CG3DResource *r = gList && p ? gList->SearchResource(p->mName) : nullptr;
        if (!r || r->mType != EG3DRES_TABLEAU || !p->mData)
            return 0;
        fillTexture(static_cast<CG3DResourceTableau *>(r), static_cast<int *>(p->mData));
        return 1;
    }
    case EG3DcomGetTexHandle: {
        if (!p)
            return 0;
        // A resource already in mCurrent is used as it is, and mName is searched only when
        // mCurrent is null. Clear mCurrent before asking for another name with the same record.
        // After a successful search it is not null, so the type test below can read it.
        if (!p->mCurrent && !run(EG3DcomSearchResource, p))
            return 0;
        auto *r = static_cast<CG3DResource *>(p->mCurrent);
        if (r->mType != EG3DRES_TABLEAU)
            throw CErrorMessage {EG3DERR_WRONGTYPE, r->mName + " is not a tableau", "", 0};
        // The new array stays in the record, so later calls with the same record fill it again
        // instead of allocating. It comes from new[], so the caller must free it with delete[].
        if (!p->mData)
            p->mData = new int[4]; // the caller frees it
        fillTexture(static_cast<CG3DResourceTableau *>(r), static_cast<int *>(p->mData));
        return 1;
    }

    // Texts and fonts --------------------------------------------------------------------
    case EG3DcomChangeString:
        if (auto *s = entryResource<CG3DResourceString>(p, EG3DRES_STRING))
            if (p->mValue >= 0 && p->mValue < 8)
                s->mText[p->mValue] = p->mText;
        return 0;
    case EG3DcomDrawString: {
        auto *r = p ? static_cast<CG3DResource *>(p->mCurrent) : nullptr;
        if (r && r->mType == EG3DRES_FONT)
            static_cast<CG3DResourceFont *>(r)->DrawText(
                p->mText.c_str(), comTrunc(p->mPos[0]), comTrunc(p->mPos[1]));
        return 0;
    }
    case EG3DcomGetTextfield:
        if (!p)
            return 0;
        if (gList && gList->EditedTextfield()) {
            p->mName = gList->EditedTextfield()->mName;
            p->mText = gList->EditedTextfield()->mText;
        } else {
            // The question mark in mText tells the caller that no text field is being edited, as
            // the return value is 0 in both cases. mName is then left alone.
            p->mText = "?";
        }
        return 0;
    case EG3DcomGetNamedTextfield:
    case EG3DcomSetNamedTextfield: {
        if (!p)
            return 0;
        CG3DResChild *c = searchChild(p->mName);
        if (!c) {
            // An unknown name puts the question mark into mText for the set command too, so the
            // text meant for the field is overwritten in the record. An entry that is not a text
            // field leaves mText unchanged.
            p->mText = "?";
            return 0;
        }
        if (c->mResource && c->mResource->mType == EG3DRES_TEXTFIELD) {
            auto *t = static_cast<CG3DResourceTextfield *>(c->mResource);
            if (command == EG3DcomGetNamedTextfield)
                p->mText = t->mText;
            else
                t->mText = p->mText;
        }
        return 0;
    }
    case EG3DcomActivateTextfield: {
        auto *t = p ? searchTyped<CG3DResourceTextfield>(p->mName, EG3DRES_TEXTFIELD) : nullptr;
        if (!t)
            return 0;
        t->SetFocus(true);
        // The field's mEditing flag and the list's edited field belong together: EG3DcomSendChar
        // finds its target through the list. EG3DcomDeactivateTextfield undoes both.
        t->mEditing = true;
        gList->SetEditedTextfield(t);
        return 1;
    }
    case EG3DcomDeactivateTextfield:
        if (gList && gList->EditedTextfield()) {
            gList->EditedTextfield()->mEditing = false;
            gList->SetEditedTextfield(nullptr);
        }
        return 0;
    case EG3DcomTextfieldActive: return gList && gList->EditedTextfield() ? 1 : 0;
    case EG3DcomTextoverflow:
        if (auto *t = entryResource<CG3DResourceTextfield>(p, EG3DRES_TEXTFIELD))
            return t->mFull ? 1 : 0;
        return 0;

    // Boxes and colours ------------------------------------------------------------------
    case EG3DcomSetbox:
        if (auto *b = entryResource<CG3DResourceBox>(p, EG3DRES_BOX)) {
            // mValue is a mask: 1 takes the right edge from mPos[0], 2 the bottom edge from
            // mPos[1], and 3 takes both.
            if (p->mValue & 1)
                b->mRight = p->mPos[0];
            if (p->mValue & 2)
                b->mBottom = p->mPos[1];
        }
        return 0;
    case EG3DcomGetbox:
        if (auto *b = entryResource<CG3DResourceBox>(p, EG3DRES_BOX)) {
            p->mPos[0] = b->mRight;
            p->mPos[1] = b->mBottom;
        }
        return 0;
    case EG3DcomSetBoxFrame:
        if (auto *b = entryResource<CG3DResourceBox>(p, EG3DRES_BOX)) {
            const float *v = static_cast<const float *>(p->mData);
            if (!v)
                return 0;
            // The mask differs from EG3DcomSetbox: 1, 2, 4 and 8 stand for left, top, right and
            // bottom. Each edge has a fixed place in the array, so mValue 5 sets left from v[0]
            // and right from v[2] and skips v[1].
            if (p->mValue & 1)
                b->mLeft = v[0];
            if (p->mValue & 2)
                b->mTop = v[1];
            if (p->mValue & 4)
                b->mRight = v[2];
            if (p->mValue & 8)
                b->mBottom = v[3];
        }
        return 0;
    case EG3DcomChangeColor: {
        // FindColor returns the place of the colour itself, so copying four floats there changes
        // the named colour in place.
        float *colour = gList && p ? gList->FindColor(p->mName) : nullptr;
        if (!colour)
            return 0;
        if (p->mData)
            std::copy_n(static_cast<const float *>(p->mData), 4, colour);
        return 1;
    }

    // List boxes -------------------------------------------------------------------------
    case EG3DcomLBAddstring:
        if (auto *l = listBox(p, " is not a Listbox (EG3DcomLBAddstring)")) {
            l->AddString(p->mText);
            return 1;
        }
        return 0;
    case EG3DcomLBAddimage:
        if (auto *l = listBox(p, " is not a Listbox")) {
            if (p->mData)
                l->AddImage(*static_cast<const SListImage *>(p->mData));
            return 1;
        }
        return 0;
    case EG3DcomLBAddButton:
        if (auto *l = listBox(p, " not a Listbox (EG3DcomLBAddButton)")) {
            std::cout << "Listbox EG3DcomLBAddButton " << p->mText << "\n";
            l->AddButton(p->mText);
            return 1;
        }
        return 0;
    case EG3DcomLBScroll:
        if (auto *l = listBox(p, " is not a Listbox (EG3DcomLBScroll)")) {
            l->ScrollStep(p->mValue != 0);
            return 1;
        }
        return 0;
    case EG3DcomLBSetpos:
        if (auto *l = listBox(p, " is not a Listbox (EG3DcomLBSetpos)")) {
            // The row number travels as a float in mPos[1] and is cut, so 4.8 selects row 4 as the
            // first row.
            l->SetFirstRow(comTrunc(p->mPos[1]));
            return 1;
        }
        return 0;
    case EG3DcomLBSetposSlider:
        if (auto *l = listBox(p, " is not a Listbox (EG3DcomLBSetposSlider)")) {
            l->FollowSlider();
            return 1;
        }
        return 0;
    case EG3DcomLBFineScroll:
        if (auto *l = listBox(p, " is not a Listbox (EG3DcomLBFineScroll)")) {
            l->Drag(p->mPos[1]);
            return 1;
        }
        return 0;
    case EG3DcomLBGetSelected:
        if (auto *l = listBox(p, nullptr))
            return l->mCurrentRow;
        return 0;
    case EG3DcomLBClrSelected:
        if (auto *l = listBox(p, nullptr))
            l->ClearSelection();
        return 0;
    case EG3DcomLBClear:
        if (auto *l = listBox(p, nullptr))
            l->Clear();
        return 0;
    case EG3DcomLBClickRelease:
        if (auto *l = listBox(p, nullptr))
            return l->ClickRelease() ? 1 : 0;
        return 0;
    case EG3DcomLBSetFinescrollMode:
        if (auto *l = listBox(p, nullptr))
            l->mScrollMode = p->mValue != 0 ? CG3DResourceScrollList::SCROLL_PIXELS : 0;
        return 0;
    case EG3DcomLBFinescrollDelay:
        if (auto *l = listBox(p, nullptr))
            return l->Step() ? 1 : 0;
        return 0;
    default: return 0;
    }
}

// Each row checks what it reads; a command that needs an argument record or the list returns
// 0 without one.
bool needsList(int command)
{
    return command != EG3DcomSetGlobals && command != EG3DcomInit;
}

} // namespace

std::string CErrorMessage::Text() const
{
    const char *prefix;
    switch (mCode) {
    case EG3DERR_KEYWORD: prefix = "unknown keyword: "; break;
    case EG3DERR_TYPE: prefix = "unknown type: "; break;
    case EG3DERR_UNDEFINED: prefix = "not defined: "; break;
    case EG3DERR_REFERENCE: prefix = "reference not found: "; break;
    case EG3DERR_PARAMCOUNT: prefix = "wrong parameter count. "; break;
    case EG3DERR_LANGUAGE: prefix = "unsupported language: "; break;
    case EG3DERR_COLOR: prefix = "unknown color name: "; break;
    case EG3DERR_DOUBLENAME: prefix = "double name tag: "; break;
    default: prefix = "unspecific error: ";
    }
    std::string text = prefix + mMessage;
    if (!mFile.empty())
        text += " in file " + mFile;
    if (mLine != 0)
        text += " in line " + std::to_string(mLine);
    return text;
}

void CErrorMessage::Report() const
{
    // The interface cannot run with a broken resource tree: show the error, then end.
    FatalExit(Text().c_str());
}

// The entry point for commands. The range test comes first, then the list test, so run sees only
// known numbers. Only CErrorMessage is caught; other exceptions reach the caller, which
// EG3DcomStart uses for CG3DInterfaceError.
int EG3Dcom(int command, void *argument)
{
    if (command < 0 || command >= EG3DcomCount)
        return 0;
    if (needsList(command) && !gList)
        return 0;
    try {
        return run(command, argument);
    } catch (const CErrorMessage &error) {
        error.Report();
    }
    return 0;
}

int EG3DcomStart(const char *path, SInterfaceWindow *window)
{
    try {
        EG3Dcom(EG3DcomSetGlobals, window);
        // The command takes a non-const pointer, so the path is copied into a writable string. A
        // null path becomes an empty one, which means that EG3DcomInit still receives a non-null
        // argument and calls Read.
        std::string copy = path ? path : "";
        EG3Dcom(EG3DcomInit, &copy[0]);
    } catch (const CG3DInterfaceError &) {
        return 0;
    }
    return 1;
}

// Use it only for commands whose argument is a plain zero-terminated name; one that expects
// SG3DcomParams would read the characters as a record. The copy lives only for the call, and the
// command's own result is dropped.
int EG3DcomByName(int command, const char *name)
{
    std::string copy = name ? name : "";
    EG3Dcom(command, &copy[0]);
    return 0;
}

// The list stays owned here and is not replaced once created, so callers may keep the pointer but
// must not delete it.
CG3DResourceList *EG3DcomResourceList()
{
    return gList;
}
