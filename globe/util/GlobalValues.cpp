/*
 * Keeps process-wide settings in plain file-local variables behind setters and getters, without
 * locking. The view figures are worked out from the stored window and panel sizes on each call, so
 * they follow the latest setters. Two functions reach further: one appends to the error file, the
 * other passes the picture cap on to CGraflib.
 */
#include "util/GlobalValues.h"

#include "util/CG3D_Vars.h"
#include "util/CGraflib.h"
#include "util/ShellFolders.h"

#include <QFile>

#include <cstdio>

namespace {
int gInitStage = 0;
// Applies until GlobalSetDevicePixelRatio is called.
float gDevicePixelRatio = 2.0f;
float gWindowWidth = 0;
float gWindowHeight = 0;
float gPanelHeight = 0;
// A borrowed pointer: nothing here deletes the widget.
QWidget *gMainWidget = nullptr;
bool gLayoutRequest = false;
bool gPrimarySchool = false;
} // namespace

void GlobalSetInitStage(int stage)
{
    gInitStage = stage;
}

int GlobalGetInitStage()
{
    return gInitStage;
}

void GlobalSetWindowSize(float width, float height)
{
    gWindowWidth = width;
    gWindowHeight = height;
}

float GlobalWindowWidth()
{
    return gWindowWidth;
}

float GlobalWindowHeight()
{
    return gWindowHeight;
}

void GlobalSetPanelHeight(float height)
{
    gPanelHeight = height;
}

float GlobalPanelHeight()
{
    return gPanelHeight;
}

float GlobalViewHeight()
{
    return gWindowHeight - gPanelHeight;
}

// The window height must differ from the panel height, so set the sizes first. A window of 1200 by
// 900 with a panel of 100 gives 1200 / 800 = 1.5.
float GlobalViewAspect()
{
    return gWindowWidth / (gWindowHeight - gPanelHeight);
}

void GlobalSetDevicePixelRatio(float ratio)
{
    gDevicePixelRatio = ratio;
}

float GlobalDevicePixelRatio()
{
    return gDevicePixelRatio;
}

void GlobalSetLayoutRequest(bool on)
{
    gLayoutRequest = on;
}

bool GlobalLayoutRequest()
{
    return gLayoutRequest;
}

void GlobalSetPrimarySchool(bool on)
{
    gPrimarySchool = on;
}

bool GlobalPrimarySchool()
{
    return gPrimarySchool;
}

void GlobalSetMainWidget(QWidget *widget)
{
    gMainWidget = widget;
}

QWidget *GlobalMainWidget()
{
    return gMainWidget;
}

const char *GlobalProgramTitle()
{
    return "Sphaerix 4";
}

const char *GlobalVersionText()
{
    return "Version 4.4.0.70";
}

// Hours are not padded: 9, 5, 7 gives "9:05:07".
std::string FormatClockTime(int hours, int minutes, int seconds)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", hours, minutes, seconds);
    return buffer;
}

// A null text writes just the line feed, and a file that cannot be opened drops the message
// silently.
void AppendDebugError(const char *text)
{
    QFile file(GetErrorFileFolder() + QStringLiteral("/debug_error.txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(text ? text : "");
    file.write("\n");
}

void GlobalLoadPictureCap()
{
    int side = 0;
    if (!CG3D_Vars::GetVarInt("MAX_PICTURE_SIDE", &side) || side <= 0)
        side = CGraflib::kDefaultMaxPictureSide;
    CGraflib::SetMaxPictureSide(side);
}
