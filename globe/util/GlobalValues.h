#pragma once
// Process-wide values of the globe program (GUI thread only): init stage, window and panel
// sizes, device pixel ratio, program title, and the always-written error file.

#include <string>

class QWidget;

void GlobalSetInitStage(int stage);
int GlobalGetInitStage();

void GlobalSetWindowSize(float width, float height);
float GlobalWindowWidth();
float GlobalWindowHeight();
void GlobalSetPanelHeight(float height);
float GlobalPanelHeight();
float GlobalViewHeight();
float GlobalViewAspect();
void GlobalSetDevicePixelRatio(float ratio);
float GlobalDevicePixelRatio();

// The main widget asks the in-GL interface for a new layout before its next frame.
void GlobalSetLayoutRequest(bool on);
bool GlobalLayoutRequest();
// Primary-school mode (command-line option "-grundschule").
void GlobalSetPrimarySchool(bool on);
bool GlobalPrimarySchool();

// Sets the side cap of decoded pictures from the user setting "MAX_PICTURE_SIDE"; a missing,
// unreadable or non-positive value gives the default. Read at start-up before the engine starts
// (the engine then lowers the cap to what a texture can hold).
void GlobalLoadPictureCap();
// Parent of the message boxes that have one; null before the main widget exists.
void GlobalSetMainWidget(QWidget *widget);
QWidget *GlobalMainWidget();

const char *GlobalProgramTitle();
const char *GlobalVersionText();

std::string FormatClockTime(int hours, int minutes, int seconds);

// Appends the text and a line feed to "debug_error.txt" in the error-file folder.
void AppendDebugError(const char *text);
