/*
 * Gives the rest of the program short calls for the in-GL interface, addressing controls by name.
 * Each call is turned into a numbered command with one argument, mostly an SG3DcomParams record,
 * and sent through the interface object set by SetInterface. Many functions work in two steps:
 * search finds the named entry, then the same record carries the values of the second command.
 * Without an interface object, commands answer 0, which callers see as not found or not done.
 */
#include "glui/CG3DResHelper.h"

#include "glui/CG3DResourceString.h"
#include "glui/EG3Dcom.h"
#include "util/MessageBoxes.h"

#include <string>

// Not owned here: the object must outlive its use, or be replaced through SetInterface.
CG3DReslistInterface *gReslistInterface = nullptr;

namespace {

int command(int number, void *argument)
{
    return gReslistInterface ? gReslistInterface->EG3Dcom(number, argument) : 0;
}

int byName(int number, const char *name)
{
    // The command takes a pointer to changeable memory, so it gets a copy, which lasts only for
    // this call. A null name is sent as an empty one.
    std::string copy = name ? name : "";
    return command(number, &copy[0]);
}

// A record searched by name; false when the name has no child entry.
bool search(SG3DcomParams &p, const char *name)
{
    p.mName = name ? name : "";
    return command(EG3DcomSearchChild, &p) != 0;
}

void warn(const char *format, const char *name)
{
    std::string text = format;
    // format must contain "%s"; without it the position is invalid and replace throws.
    text.replace(text.find("%s"), 2, name ? name : "(null)");
    ShowMessageBox(text.c_str());
}

void drawText(const char *font, const char *text, int x, int y)
{
    // One record per font, searched again on each call until the font exists.
    static SG3DcomParams fonts[2];
    // Any font name other than verdana12 shares the second record, so a third font would need its
    // own slot.
    SG3DcomParams &p = fonts[std::string(font) == "verdana12" ? 0 : 1];
    if (!p.mCurrent) {
        p.mName = font;
        command(EG3DcomSearchResource, &p);
        // Until the font is found, the text is dropped without a message.
        if (!p.mCurrent)
            return;
    }
    p.mText = text ? text : "";
    p.mPos[0] = float(x);
    p.mPos[1] = float(y);
    command(EG3DcomDrawString, &p);
}

} // namespace

namespace CG3DResHelper {

void SetInterface(CG3DReslistInterface *object)
{
    gReslistInterface = object;
}

bool SearchChild(SG3DcomParams *record)
{
    // Tests the record for null too, which Inside and LeftMouseClick leave to the caller.
    return gReslistInterface && record && command(EG3DcomSearchChild, record) != 0;
}

int ShowKnot(const char *name, bool show)
{
    const int result = byName(show ? EG3DcomActivateKnot : EG3DcomDeactivateKnot, name);
    // A 0 also comes back when no interface is set, so the message box appears then as well.
    // SetVisible returns its 0 without a message.
    if (result == 0)
        warn("Knoten nicht gefunden:%s", name);
    return result;
}

int ShowItem(const char *name, bool show)
{
    const int result = byName(show ? EG3DcomActivate : EG3DcomDeactivate, name);
    if (result == 0)
        warn("Item nicht gefunden:%s", name);
    return result;
}

int SetVisible(const char *name, bool visible)
{
    return byName(visible ? EG3DcomSetVisible : EG3DcomSetInvisible, name);
}

void SetPosition(const char *name, int x, int y, bool relative)
{
    SG3DcomParams p;
    if (!search(p, name))
        return;
    p.mPos[0] = float(x);
    p.mPos[1] = float(y);
    // mValue tells which coordinates are given: 0 for both, 0x1 for x alone, 0x2 for y alone.
    p.mValue = 0;
    command(relative ? EG3DcomAddChildPos : EG3DcomSetChildPos, &p);
}

void SetPositionX(const char *name, int x)
{
    SG3DcomParams p;
    if (!search(p, name))
        return;
    p.mPos[0] = float(x);
    p.mValue = 0x1;
    command(EG3DcomSetChildPos, &p);
}

void SetPositionY(const char *name, int y)
{
    SG3DcomParams p;
    if (!search(p, name))
        return;
    p.mPos[1] = float(y);
    p.mValue = 0x2;
    command(EG3DcomSetChildPos, &p);
}

void GetPosition(const char *name, int *x, int *y)
{
    SG3DcomParams p;
    search(p, name);
    command(EG3DcomGetChildPos, &p);
    *x = int(p.mPos[0]);
    *y = int(p.mPos[1]);
}

void GetOffset(const char *name, int *x, int *y)
{
    SG3DcomParams p;
    search(p, name);
    command(EG3DcomGetChildOffset, &p);
    *x = int(p.mPos[0]);
    *y = int(p.mPos[1]);
}

bool GetSize(const char *name, int *width, int *height)
{
    SG3DcomParams p;
    // An unknown name leaves width and height untouched, so callers must look at the result before
    // using them.
    if (!search(p, name))
        return false;
    command(EG3DcomGetChildSize, &p);
    *width = int(p.mPos[0]);
    *height = int(p.mPos[1]);
    return true;
}

bool SetFade(const char *name, float value)
{
    SG3DcomParams p;
    if (!search(p, name))
        return false;
    p.mPos[0] = value;
    return command(EG3DcomFadeRecursive, &p) != 0;
}

bool SetImageTransp(const char *name, float value)
{
    SG3DcomParams p;
    if (!search(p, name))
        return false;
    p.mPos[0] = value;
    return command(EG3DcomSetImageTransp, &p) != 0;
}

void SetImageColor(const char *name, const float *rgba)
{
    SG3DcomParams p;
    if (!search(p, name))
        return;
    // The record's pointer is not const, hence the cast. The four values are passed by address,
    // not copied here.
    p.mData = const_cast<float *>(rgba);
    command(EG3DcomSetImageColor, &p);
}

// Returns 0 on success, the reverse of its neighbours: 1 means the name was not found, 2 that the
// rotation command answered 0.
int RotateImage(const char *name, float degrees)
{
    SG3DcomParams p;
    if (!search(p, name))
        return 1;
    // Points at this function's own parameter, so it is valid only until the return.
    p.mData = &degrees;
    return command(EG3DcomRotateImage, &p) ? 0 : 2;
}

void SetButtonState(const char *name, bool pressed)
{
    SG3DcomParams p;
    // The button commands take the name directly, with no search beforehand, and an unknown name
    // is not reported.
    p.mName = name ? name : "";
    p.mValue = pressed ? 1 : 0;
    command(EG3DcomSetButton, &p);
}

void ReleaseButton(const char *name)
{
    SetButtonState(name, false);
}

void ClearButton(const char *name)
{
    SG3DcomParams p;
    p.mName = name ? name : "";
    command(EG3DcomClrButton, &p);
}

void ClickButton(const char *name, bool click)
{
    // With click false nothing is sent; this does not release a button.
    if (!click)
        return;
    SG3DcomParams p;
    p.mName = name ? name : "";
    command(EG3DcomSimulateClick, &p);
}

void ChangeColor(const char *name, const float *rgba)
{
    SG3DcomParams p;
    p.mName = name ? name : "";
    p.mData = const_cast<float *>(rgba);
    command(EG3DcomChangeColor, &p);
}

void InterfaceCenter(const char *name, int width, int height)
{
    SG3DcomParams p;
    if (!search(p, name))
        return;
    command(EG3DcomGetChildSize, &p);
    // The size must be taken out first, because the new position goes into the same mPos. For a
    // window 1024 wide and an element 301 wide, x is 512 - 150 = 362. An element larger than the
    // window gets a negative position.
    const int w = int(p.mPos[0]), h = int(p.mPos[1]);
    p.mPos[0] = float(width / 2 - w / 2);
    p.mPos[1] = float(height / 2 - h / 2);
    p.mValue = 0;
    command(EG3DcomSetChildPos, &p);
}

bool Rollover(int x, int y)
{
    // The command receives the point as two ints in x, y order instead of a record.
    int point[2] = {x, y};
    return command(EG3DcomRollover, point) != 0;
}

bool RolloverInside(int x, int y, SG3DcomParams *record)
{
    // The rollover also answers 1 when the pointer has just left a control; only a control
    // under the point counts here.
    if (!Rollover(x, y))
        return false;
    // Runs only after the rollover for this point has answered, and passes record on for the
    // command to use.
    return command(EG3DcomGetInsideObject, record) != 0;
}

bool LeftMouseClick(SG3DcomParams *record)
{
    return command(EG3DcomLeftMouseClick, record) != 0;
}

bool Inside(SG3DcomParams *record)
{
    return command(EG3DcomInside, record) != 0;
}

void DrawText12(const char *text, int x, int y)
{
    drawText("verdana12", text, x, y);
}

void DrawText13(const char *text, int x, int y)
{
    drawText("verdana13", text, x, y);
}

int TextWidth12(const char *text)
{
    SG3DcomParams p;
    p.mName = "verdana12";
    // Searches the font on each call, unlike drawText, which keeps its record.
    command(EG3DcomSearchResource, &p);
    auto *font = static_cast<CG3DResource *>(p.mCurrent);
    // The type is checked before the downcast, since a resource found by name need not be a font.
    // A missing font, a wrong type or null text gives width 0.
    if (!font || !font->IsType(EG3DRES_FONT) || !text)
        return 0;
    return static_cast<CG3DResourceFont *>(font)->GetTextWidth(text);
}

} // namespace CG3DResHelper
