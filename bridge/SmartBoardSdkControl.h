// Control side of the simulated whiteboard SDK: tests set up boards and queue the events
// that the next SBSDKProcessData delivers, and read back what the bridge asked of the SDK.
#pragma once

#include "WindowServices.h"

#include <string>
#include <vector>

class CSBSDKContact;

namespace SmartBoardSdkControl {

enum class Tool { None, Pen, Eraser };
enum class GesturePhase { Begin, Continue, End };

void reset();
void setConnectedBoardCount(int count);
void setBoardConnected(bool connected);
void setToolColor(int pointerId, unsigned colour);
void setGestureRegistrationResult(int result);

void queueContactDown(int x, int y, int pointerId);
void queueContactMove(int x, int y, int pointerId);
void queueContactUp(int x, int y, int pointerId);
void queueToolPickUp(Tool tool, int pointerId);
void queueBoardButton(int code);
void queueContacts(const std::vector<CSBSDKContact> &contacts);
void queueGesture(GesturePhase phase, int kind, int screenX, int screenY, float a, float b);
// One line of the test feed (tools/boardfeed): "pen [colour]", "eraser", "notool", "down x y",
// "move x y", "up x y" in the window's client pixels, for pointer 1; empty lines and lines
// starting with "#" queue nothing. False for anything else.
bool queueFeedLine(const std::string &line);
int pendingEvents();

WindowHandle attachedWindow();
bool multiPointerMode();
int gestureRegistrations();
bool multiPointContacts();
int processDataCalls();

} // namespace SmartBoardSdkControl
