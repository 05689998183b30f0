// By-name access to the in-GL interface for the rest of the program: each function fills a
// parameter record, runs one or two dispatcher commands through the published command
// interface and returns a plain result. "Search" below is EG3DcomSearchChild on the name; a
// failed search sends no second command. GUI thread only.
#pragma once

class CG3DReslistInterface;
struct SG3DcomParams;

extern CG3DReslistInterface *gReslistInterface;

namespace CG3DResHelper {

void SetInterface(CG3DReslistInterface *command);
bool SearchChild(SG3DcomParams *record);

// Knot shown or hidden; 0 (and the warning box) when no knot has the name.
int ShowKnot(const char *name, bool show);
// Item and its children shown or hidden; 0 (and the warning box) when the name is missing.
int ShowItem(const char *name, bool show);
int SetVisible(const char *name, bool visible);
void SetPosition(const char *name, int x, int y, bool relative);
void SetPositionX(const char *name, int x);
void SetPositionY(const char *name, int y);
// Neither checks the search: callers pass names that exist.
void GetPosition(const char *name, int *x, int *y);
void GetOffset(const char *name, int *x, int *y);
bool GetSize(const char *name, int *width, int *height);
bool SetFade(const char *name, float value);
bool SetImageTransp(const char *name, float value);
void SetImageColor(const char *name, const float *rgba);
// 0 rotated, 1 name not found, 2 the element cannot be rotated.
int RotateImage(const char *name, float degrees);
void SetButtonState(const char *name, bool pressed);
void ReleaseButton(const char *name);
void ClearButton(const char *name);
void ClickButton(const char *name, bool click);
void ChangeColor(const char *name, const float *rgba);
void InterfaceCenter(const char *name, int width, int height);

bool Rollover(int x, int y);
bool RolloverInside(int x, int y, SG3DcomParams *record);
bool LeftMouseClick(SG3DcomParams *record);
bool Inside(SG3DcomParams *record);
// Text in the interface fonts "verdana12" and "verdana13"; nothing while the font is missing.
void DrawText12(const char *text, int x, int y);
void DrawText13(const char *text, int x, int y);
// The width of a text in "verdana12" (window pixels), 0 while the font is missing.
int TextWidth12(const char *text);

} // namespace CG3DResHelper
