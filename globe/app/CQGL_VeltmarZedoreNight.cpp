// The day-and-night view: its own globe lit from the sun's direction of a season, the local
// time label and the control dialog.
#include <GL/glew.h>

#include "app/CQGL_VeltmarZedore.h"

#include "dialogs/base/CQtNightControlDialog.h"
#include "dialogs/base/CQtSucheingabeDialog.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/CMapInfoXml.h"
#include "gl/CG3D_NightGlobe.h"
#include "glui/CG3DResHelper.h"
#include "glui/CQGL_TPX_Interface.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "server/ServerSettings.h"
#include "util/CGraflibJpeg.h"
#include "util/FileUtil.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QFile>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

constexpr double kTropic = 23.44;
// Where the time label reads 12:00: the sun stands over this meridian.
constexpr double kNoonLongitude = -75.0;

const char *const kNightFiles[4]
    = {"daten/nighttime/grafiken/day.jpg", "daten/nighttime/grafiken/night.jpg",
        "daten/nighttime/shader/night.vert", "daten/nighttime/shader/night.frag"};

// The one night globe; made at the first night frame and kept for the run.
struct SNightGlobe
{
    CG3D_NightGlobe *mGlobe = nullptr;
    bool mChecked = false;
    bool mReady = false;
};
SNightGlobe gNight;

bool gTownsBeforeNight = true;
// The time slider's last position, for a night globe made after it moved.
int gSeason = 0;

// The sun of the slider's start (summer) stands over the northern tropic at the label's noon;
// the season angle turns it south from there.
void LightNightGlobe(CG3D_NightGlobe *globe)
{
    const double tropic = kTropic * M_PI / 180;
    globe->SetSunAndLight(float(10000 * std::cos(tropic)), float(10000 * std::sin(tropic)), 0);
    globe->SetNightTime(CQGL_VeltmarZedore::NightSunAngle(gSeason));
    globe->SetNoonLongitude(float(kNoonLongitude));
}

} // namespace

std::string CQGL_VeltmarZedore::NightTimeText(double longitude)
{
    // Local time rises eastwards, an hour every 15 degrees, and is noon under the sun, so the
    // label agrees with the lit half (a time falling eastwards would contradict it).
    float t = float(12 + (longitude - kNoonLongitude) / 15);
    if (t > 24)
        t -= 24;
    const int hours = int(t);
    const int minutes = int((t - hours) * 60);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", hours, minutes);
    return text;
}

float CQGL_VeltmarZedore::NightSunAngle(int value)
{
    const float a = float(-value) / 100 * 360 - 90;
    const float s = std::sin(a * float(M_PI / 180));
    return float((s + 1) * 0.5 * kTropic) * -2.0f;
}

void CQGL_VeltmarZedore::SlotActivateNightGlobe()
{
    if (!mEngine)
        return;
    if (!mNightDialog) {
        mNightDialog = new CQtNightControlDialog(this);
        mNightDialog->Init();
        mNightDialog->SetLanguage(mLanguage);
        AddStandardDialogToList(mNightDialog);
    }
    // The dialog outlives each night view; its boxes would otherwise show the last one's
    // choices over a view that starts from the north without a time-zone map.
    mNightDialog->ResetControls(mAutoRotate != 0, mTownsShown);
    mNightDialog->ShowDraggable();
    mEngine->mLatAngle = -kTropic;
    mEngine->mHeading = kTropic;
    mEngine->mTilt = 0;
    if (mInterface)
        mInterface->SetTiltSlider(0);
    gTownsBeforeNight = mTownsShown;
    mNightViewOn = true;
    mEngine->SetEngineFlag(EG3D_FLAG_NIGHTGLOBE, true);
    if (mEngine->mHeightKm < 5000) {
        mEngine->SetHeightKm(5000);
        if (mInterface)
            mInterface->UpdateZoomSlider();
    }
    if (mSceneDialog)
        mSceneDialog->hide();
    if (mWhiteboardMode != 1 && mInterface)
        mInterface->ShowMainKnot(true);
    if (mSearchInput)
        mSearchInput->hide();
}

void CQGL_VeltmarZedore::SlotDeactivateNightGlobe()
{
    if (!mNightDialog || !mNightViewOn)
        return;
    SlotKartenAus();
    // The ring goes back to north and the globe with it; turning only the ring would leave the
    // globe at the night view's heading under a ring that shows north.
    if (mInterface)
        mInterface->ResetNorth();
    mNightViewOn = false;
    mAutoRotate = 0;
    mTownsShown = gTownsBeforeNight;
    if (mSceneDialog)
        mSceneDialog->SyncLandscapeRadio();
    mNightDialog->CloseDialog();
    if (mEngine)
        mEngine->ClearEngineFlag(EG3D_FLAG_NIGHTGLOBE);
    if (mInterface)
        mInterface->ShowMainKnot(false);
    if (mSearchInput)
        mSearchInput->ShowDraggable();
}

void CQGL_VeltmarZedore::SlotNightTimeChanged(int value)
{
    gSeason = value;
    // Before the first night frame, or without its files, there is nothing to light yet.
    if (gNight.mReady)
        gNight.mGlobe->SetNightTime(NightSunAngle(value));
    if (mEngine)
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::SlotChangeNightView(int view)
{
    if (!mEngine)
        return;
    if (view == 0)
        mEngine->mLatAngle = -kTropic;
    else if (view == 1)
        mEngine->mLatAngle = kTropic;
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::SlotNightShowTowns(bool show)
{
    mTownsShown = show;
}

void CQGL_VeltmarZedore::SlotActivateZeitzonen(bool on)
{
    SlotKartenAus();
    if (!on || !mMapsXml)
        return;
    static CMapInfoXml zones;
    static bool built = false;
    if (!built) {
        built = true;
        zones.mTitel = "Zeitzonen";
        std::ostringstream link;
        link << "/kartenansicht.xtp?artId=" << mPipeIsbn[0] << "&seite=257&id=5300&kartennr=3";
        zones.mMapLink = link.str();
        zones.mRegionalteil = 2;
    }
    SlotMapControlDialog(&zones);
    if (mEngine)
        mEngine->ClearEngineFlag(EG3D_FLAG_START);
    std::ostringstream file;
    file << mPipeAtlas[0] << "_257_3.kmz";
    mMapsXml->GetSeglist(ServerSettings().mAccountHost, file.str(), true);
    if (mNightDialog)
        mNightDialog->SetControlsEnabled(false);
}

bool CQGL_VeltmarZedore::PrepareNightGlobe(CG3D_NightGlobe *globe, const char *const files[4])
{
    bool missing = false;
    for (int i = 0; i < 4; ++i)
        if (!FileExists(files[i])) {
            std::ostringstream text;
            text << "Datei nicht gefunden:" << files[i];
            ShowMessageBoxStream(text);
            missing = true;
        }
    if (missing)
        return false;
    CGraflibJpeg day, night;
    bool ready = false;
    if (day.Read(files[0]) && night.Read(files[1])) {
        globe->SetShaderFiles(files[2], files[3]);
        // A shader that does not compile is not reported; the globe is drawn all the same.
        globe->Init(&day, &night, nullptr);
        LightNightGlobe(globe);
        ready = true;
    }
    day.FreePixels();
    night.FreePixels();
    return ready;
}

void CQGL_VeltmarZedore::DrawNightGlobe()
{
    if (!gNight.mChecked) {
        gNight.mChecked = true;
        gNight.mGlobe = new CG3D_NightGlobe;
        gNight.mReady = PrepareNightGlobe(gNight.mGlobe, kNightFiles);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without its pictures and shader the night globe is not drawn: the view stays empty.
    if (!gNight.mReady)
        return;
    glColor4f(1, 1, 1, 1);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    mEngine->SetupPerspective();
    mEngine->SetupModelView();
    mEngine->ReadGlMatrices();
    glPushMatrix();
    gNight.mGlobe->Draw();
    glPopMatrix();
    glDisable(GL_CULL_FACE);
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::DrawNightTimeLabel()
{
    const std::string text
        = std::string(GetText(182)) + ": " + NightTimeText(mEngine ? mEngine->mFrontLong : 0);
    const float r = GlobalDevicePixelRatio();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    CG3DResHelper::DrawText13(text.c_str(), int(GlobalWindowWidth() - 200 * r), int(50 * r));
}
