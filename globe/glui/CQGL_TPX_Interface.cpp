/*
 * Connects the in-GL interface with the engine, the main widget and the settings file. Init builds
 * the window record and command object, loads the resource file and then looks up the named
 * controls, so the other methods rely on it having run. Button actions leave as signals that
 * ConnectSignals joins to the main widget's slots, while read-outs and visibility changes go
 * through the EG3Dcom dispatcher by resource name. Resize and SetLanguage change the window record
 * first and then request a new layout. The flag methods use mEngine when it is set and
 * mCameraEngine otherwise.
 */
#include <GL/glew.h>

#include "glui/CQGL_TPX_Interface.h"

#include "engine/CG3D_Engine.h"
#include "gl/GLPrimitives.h"
#include "glui/CG3DResHelper.h"
#include "glui/CG3DResource.h"
#include "glui/CG3DResourceList.h"
#include "glui/CG3D_Whiteboard.h"
#include "server/ServerSettings.h"
#include "util/CConfig.h"
#include "util/CEventList.h"
#include "util/CG3D_Vars.h"
#include "util/GlobalValues.h"
#include "util/TextTable.h"

#include <QDesktopServices>
#include <QUrl>

#include <algorithm>
#include <cmath>

std::string gLastButton = "-";
bool gPointerOverInterface = false;
bool gMoveStarted = false;

namespace {

const char kResource1x[] = "Resource1x/ZedoreResource.r3d";
const char kResource2x[] = "Resource2x/ZedoreResource.r3d";

// Engine flags that have a button name, in this order; 17 stands twice.
const int kFixedFlags[] = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 17, 23, 24, 25,
    26, 27, 28, 29, 30, 31, 32, 42, 43, 44, 41, 40, 46};
// Flags switched on at the first start without settings.
const int kStartFlags[] = {24, 25, 26, 27, 28, 29, 40, 32};

// Sheet pixels at ratio 1: sheet, x0, y0, x1, y1, hot spot x, y. Sheet 0 is "Tab1", sheet 1
// the start sheet.
struct SRefRectDef
{
    int mSheet;
    float mRect[4];
    float mHotSpot[2];
};
// Callers count these entries from 1, so number 2 in DrawRefRect is the second row here.
const SRefRectDef kRefRects[5] = {
    {0, {734, 284, 787, 322}, {0, 0}},
    {0, {880, 275, 928, 321}, {23, 22}},
    {1, {0, 0, 642, 482}, {0, 0}},
    {0, {960, 270, 1013, 322}, {30, 24}},
    {1, {668, 20, 850, 199}, {0, 0}},
};

// Opens a page of the configured web server ("SERVER_HELP", a host with an optional port).
// A setting that is no plain host opens nothing rather than some other address.
void openPage(const char *path)
{
    const QString host = QString::fromStdString(ServerSettings().mHelpHost);
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setAuthority(host, QUrl::StrictMode);
    url.setPath(QLatin1String(path));
    // The parsed authority must equal the setting, which refuses text that strict parsing rejects
    // or alters. Case is ignored because QUrl lowercases the host. "server:8080" passes, while
    // "user@server" is refused for its user part.
    if (host.isEmpty() || !url.isValid() || url.authority().compare(host, Qt::CaseInsensitive)
        || !url.userInfo().isEmpty())
        return;
    QDesktopServices::openUrl(url);
}

void searchRecord(SG3DcomParams &record, const char *name)
{
    record.mName = name;
    EG3Dcom(EG3DcomSearchChild, &record);
}

// Cuts each part down instead of rounding: 10.125 leaves 7.5 minutes, so it reads 10 degrees, 07
// minutes, 30 seconds. The sign only selects the letter, and zero takes the first one.
std::string degreeText(double value, const char *letters)
{
    const double a = std::fabs(value);
    const int d = int(a);
    const int m = int(60 * (a - d));
    const int s = int(60 * (60 * (a - d) - m));
    std::string text = std::to_string(d);
    // This is the degree sign as a single Latin-1 byte, so the text is not valid UTF-8.
    text += char(0xB0);
    if (m <= 9)
        text += '0';
    text += std::to_string(m) + "'";
    if (s < 10)
        text += '0';
    text += std::to_string(s) + "\" ";
    text += value >= 0 ? letters[0] : letters[1];
    return text;
}

} // namespace

double CPowerCurve::Evaluate(double x) const
{
    // With mX0 = 0, mX1 = 10, mY0 = 1, mY1 = 5 and exponent 2, x = 5 gives t = 0.5 and the result
    // 1 + 0.25 * 4 = 2. Beyond mX1 the curve goes on rising or falling, as t is not capped at 1.
    // mX0 and mX1 must differ.
    const double t = (x - mX0) / double(mX1 - mX0);
    // Returning early also keeps negative values from pow, which gives NaN for a negative base
    // with a fractional exponent.
    if (t <= 0)
        return 0;
    return mY0 + std::pow(t, mExponent) * (mY1 - mY0);
}

CQGL_TPX_Interface::CQGL_TPX_Interface(QObject *mainWidget, CG3D_Engine *engine)
    : mMainWidget(mainWidget)
    , mCameraEngine(engine)
{
    // Static because the tool keeps the pointer and not a copy of the four values.
    static const float blue[4] = {0, 0, 1, 1};
    mTool.mColor = blue;
}

CQGL_TPX_Interface::~CQGL_TPX_Interface()
{
    // The program keeps its interface to the end; a test that drops one takes its window
    // record and command object out of the dispatcher first.
    if (InstalledInterfaceWindow() == mWindow.get())
        SetInterfaceWindow(nullptr);
    if (gReslistInterface == mCommandObject.get())
        CG3DResHelper::SetInterface(nullptr);
}

void CQGL_TPX_Interface::CloseWindow()
{
    if (!mWindow)
        return;
    // The dispatcher's pointer is withdrawn before the record is freed, and only if it is this
    // object's record. A second call finds no window and returns; mWindowClosed then keeps Draw
    // from reaching the dispatcher.
    if (InstalledInterfaceWindow() == mWindow.get())
        SetInterfaceWindow(nullptr);
    mWindow.reset();
    mWindowClosed = true;
}

// Set-up -------------------------------------------------------------------------------------

void CQGL_TPX_Interface::Init(int width, int height, int language)
{
    mWindow = std::make_unique<SInterfaceWindow>();
    mWindow->mWidth = width;
    mWindow->mHeight = height;
    mWindow->mTooltipDelay = 100;
    mWindow->mLanguage = language;
    const float rollover[4] = {1, 1, 0, 1};
    std::copy(rollover, rollover + 4, mWindow->mRollover);
    mWindow->mLast = 0;

    mCommandObject = std::make_unique<CG3DReslistInterface>();
    const char *file = GlobalDevicePixelRatio() > 1.0f ? kResource2x : kResource1x;
    const std::string path = mCameraEngine ? mCameraEngine->GetDataFilePath(file) : file;
    // The window record goes to the dispatcher here, so its size and language are filled in
    // beforehand. The whiteboard set-up and the searches below look up names in the resources and
    // therefore have to follow.
    EG3DcomStart(path.c_str(), mWindow.get());
    CG3DResHelper::SetInterface(mCommandObject.get());

    mWhiteboard = std::make_unique<CG3D_Whiteboard>();
    mWhiteboard->InitSmartControlMap();

    searchRecord(mKippSliderRec, "KippSlider");
    searchRecord(mZoomSliderRec, "ZoomSlider");
    searchRecord(mRingRec, "ZedoreRing");
    searchRecord(mHoeheRec, "HoeheStr");
    searchRecord(mLongRec, "LongStr");
    searchRecord(mLatiRec, "LatiStr");

    InitRefRects();

    mRingAngle = 0;
    mRingGrab = 0;
    SetTiltSlider(0);
    ConnectSignals();
    CG3DResHelper::SetButtonState("ProfileButton", true);

    int w = 0, h = 0;
    // The image size centres the ring: a window 1000 wide and an image 200 wide give x = 500 - 100
    // = 400. If the image has no size to report, the ring is not placed and its default colour,
    // stroke and pen buttons are not marked.
    if (CG3DResHelper::GetSize("FaecherImg", &w, &h)) {
        CG3DResHelper::SetPosition(
            "SmartBoardKnot", int(0.5 * width - w / 2), int(0.5 * height - h / 2), false);
        CG3DResHelper::SetButtonState("SbCBlauBt", true);
        CG3DResHelper::SetButtonState("SbStrich1Bt", true);
        CG3DResHelper::SetButtonState("SbToolPenBt", true);
    }
    InitQtButtons();
    FitPanelRow();
    mPenKind = ETOOL_PEN;
    // InitRefRects has set mLanguage from the LANGUAGE variable, so the language passed in is
    // stored after it and is the one that stays.
    mLanguage = language;
}

// Turns the sheet table into drawable rectangles at the current pixel ratio. The start sheet
// depends on the primary school setting first and on the language second.
void CQGL_TPX_Interface::InitRefRects()
{
    int varLanguage = 0;
    mLanguage = CG3D_Vars::GetVarInt("LANGUAGE", &varLanguage) ? varLanguage : 0;
    // Filled by the dispatcher; the reference rectangles keep pointing to them.
    static int tab1Texture[4];
    // Index 0 holds the texture name, 1 and 2 the sheet's width and height. Being static, the
    // arrays are shared by all interface objects.
    static int startTexture[4];
    const int *textures[2] = {nullptr, nullptr};

    SG3DcomParams tab1;
    tab1.mName = "Tab1";
    tab1.mData = tab1Texture;
    if (EG3Dcom(EG3DcomGetTexHandle, &tab1))
        textures[0] = tab1Texture;

    const char *startSheet = GlobalPrimarySchool() ? "TabStartGrundschule"
        : mLanguage == 1                           ? "TabStartEng"
                                                   : "TabStart";
    // The sheet is loaded before its handle is requested.
    EG3DcomByName(EG3DcomLoadTableau, startSheet);
    SG3DcomParams start;
    start.mName = startSheet;
    start.mData = startTexture;
    if (EG3Dcom(EG3DcomGetTexHandle, &start))
        textures[1] = startTexture;

    const float r = GlobalDevicePixelRatio();
    for (int i = 0; i < 5; ++i) {
        const SRefRectDef &d = kRefRects[i];
        const int *tex = textures[d.mSheet];
        // A sheet without a handle or size would lead to a division by zero below. The entry is
        // passed over, and DrawRefRect draws nothing for one that has no texture.
        if (!tex || tex[1] <= 0 || tex[2] <= 0)
            continue;
        SRefRect &rr = mRefRects[i];
        rr.mRefTexture = tex;
        const float w = float(tex[1]) * InterfaceSheetScale();
        const float h = float(tex[2]) * InterfaceSheetScale();
        for (int k = 0; k < 4; ++k)
            rr.mRect[k] = r * d.mRect[k];
        // Sheet pixels become texture coordinates: with ratio and scale 1 on a sheet 1024 wide,
        // 734 to 787 becomes about 0.717 to 0.769. The vertical pair is swapped, lower edge first,
        // because the table counts y from the top.
        rr.mTex[0] = r * d.mRect[0] / w;
        rr.mTex[1] = r * d.mRect[3] / h;
        rr.mTex[2] = r * d.mRect[2] / w;
        rr.mTex[3] = r * d.mRect[1] / h;
        rr.mHotSpot[0] = r * d.mHotSpot[0];
        rr.mHotSpot[1] = r * d.mHotSpot[1];
    }
}

void CQGL_TPX_Interface::ConnectSignals()
{
    // Connections by name are checked only at run time: after a renamed slot or changed argument
    // list the program still compiles, but that button does nothing.
    QObject *w = mMainWidget;
    if (!w)
        return;
    // The main widget has a slot of the same name for each; they meet by name.
    connect(this, SIGNAL(SignalJaNeinButton(bool)), w, SLOT(SlotJaNeinButton(bool)));
    connect(this, SIGNAL(SignalSucheButton()), w, SLOT(SlotSucheButton()));
    connect(this, SIGNAL(SignalZoomInOut(int)), w, SLOT(SlotZoomInOut(int)));
    connect(this, SIGNAL(SignalSwitchProfiles()), w, SLOT(SlotSwitchProfiles()));
    connect(this, SIGNAL(SignalQuit()), w, SLOT(SlotQuit()));
    connect(this, SIGNAL(SignalShowFlypathDialog()), w, SLOT(SlotShowFlypathDialog()));
    connect(this, SIGNAL(SignalTrafficSignsClicked()), w, SLOT(SlotTrafficSignsClicked()));
    // Here the slot's name differs from the signal's, Links in place of Button.
    connect(this, SIGNAL(SignalMaterialButtonClicked()), w, SLOT(SlotMaterialLinksClicked()));
    connect(this, SIGNAL(SignalSetToolColor(const float *, bool)), w,
        SLOT(SlotSetToolColor(const float *, bool)));
    connect(this, SIGNAL(SignalSetToolLineWidth(float)), w, SLOT(SlotSetToolLineWidth(float)));
    connect(
        this, SIGNAL(SignalSetToolTransparency(float)), w, SLOT(SlotSetToolTransparency(float)));
    connect(this, SIGNAL(SignalActivateToolPage(ETabToolPage)), w,
        SLOT(SlotActivateToolPage(ETabToolPage)));
    connect(this, SIGNAL(SignalDeleteLast()), w, SLOT(SlotDeleteLast()));
    connect(this, SIGNAL(SignalCloseFlugDialog()), w, SLOT(SlotCloseFlugDialog()));
    connect(this, SIGNAL(SignalStartHoldAction(EModifyMode)), w,
        SLOT(SlotStartHoldAction(EModifyMode)));
    connect(this, SIGNAL(SignalSetArrowCursor()), w, SLOT(SlotSetArrowCursor()));
    connect(this, SIGNAL(SignalScreenCaptureToMeeting()), w, SLOT(SlotScreenCaptureToMeeting()));
    connect(this, SIGNAL(SignalSwitchAutoRotate()), w, SLOT(SlotSwitchAutoRotate()));
}

void CQGL_TPX_Interface::InitQtButtons()
{
    // Once per program run, whichever interface object comes first.
    static bool done = false;
    // Without a main widget the flag stays false, so a later call, such as the one in Resize, can
    // still make the connections.
    if (done || !mMainWidget)
        return;
    done = true;
    connect(this, SIGNAL(SignalShowMainMenu()), mMainWidget, SLOT(SlotShowMainMenu()));
    connect(this, SIGNAL(SignalShowToolMenu()), mMainWidget, SLOT(SlotShowToolMenu()));
    connect(this, SIGNAL(SignalSucheOkButton()), mMainWidget, SLOT(SlotSucheOkButton()));
}

void CQGL_TPX_Interface::Resize(int width, int height)
{
    if (!mWindow)
        return;
    mWindow->mWidth = width;
    mWindow->mHeight = height;
    // The layout reads the new size from the window record, so the record is changed first.
    EG3Dcom(EG3DcomAdjust, nullptr);
    CG3DResHelper::SetInterface(mCommandObject.get());
    InitQtButtons();
    FitPanelRow();
}

// Keeps the right-hand panel buttons clear of the search OK button. They are laid out in their
// normal row first, and if the leftmost visible one comes too close, all of them are shifted by
// their height plus a gap.
void CQGL_TPX_Interface::FitPanelRow()
{
    CG3DResourceList *list = EG3DcomResourceList();
    CG3DResChild *panel = list ? list->SearchChild("PanelBox") : nullptr;
    CG3DResChild *ok = panel ? list->SearchChildBelow(panel->mResource, "SucheOkButton") : nullptr;
    if (!ok)
        return;
    std::vector<CG3DResChild *> buttons;
    for (const char *name : {"HilfeButton", "MaterialButton", "VerkehrsZeichBt", "SchulsuchButton"})
        if (CG3DResChild *c = list->SearchChildBelow(panel->mResource, name))
            buttons.push_back(c);
    // The normal offsets are recorded on the first pass, before any shift, and again only when the
    // number of buttons found changes.
    if (mPanelButtonRows.size() != buttons.size()) {
        mPanelButtonRows.clear();
        for (const CG3DResChild *c : buttons)
            mPanelButtonRows.push_back(c->mOffset.y);
    }
    // Going back to the normal row first lets a widened window undo an earlier shift, and keeps
    // the measurement below independent of the last result.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->mOffset.y = mPanelButtonRows[i];
    EG3Dcom(EG3DcomAdjust, nullptr);
    // Starting at the window's right edge means that hidden or inactive buttons do not count; with
    // none visible the edge itself is compared.
    float left = float(mWindow ? mWindow->mWidth : 0);
    for (const CG3DResChild *c : buttons)
        if (c->IsActive() && !c->Has(EG3DSTAT_INVISIBLE))
            left = std::min(left, c->mPos.x);
    const float gap = 4 * GlobalDevicePixelRatio();
    // With the OK button at 300, 80 wide, and ratio 1, the limit is 384: a leftmost button at 390
    // stays, one at 370 moves the row. A button 30 high then gets the offset -34.
    if (left >= ok->mPos.x + ok->mWidth + gap)
        return;
    for (CG3DResChild *c : buttons)
        c->mOffset.y = -(c->mHeight + gap);
    EG3Dcom(EG3DcomAdjust, nullptr);
}

void CQGL_TPX_Interface::Draw()
{
    if (mWindowClosed)
        return;
    // A pending layout request is carried out before drawing, so this frame already shows the new
    // positions, and is then cleared so that it runs once.
    if (GlobalLayoutRequest()) {
        EG3Dcom(EG3DcomAdjust, nullptr);
        GlobalSetLayoutRequest(false);
    }
    EG3Dcom(EG3DcomDraw, nullptr);
}

void CQGL_TPX_Interface::SetSmartMode(bool whiteboard)
{
    if (whiteboard) {
        GlobalSetPanelHeight(0);
        EG3DcomByName(EG3DcomActivateKnot, "SmartBoardKnot");
        EG3DcomByName(EG3DcomActivateKnot, "SmartQuitKnot");
        mModeBits |= MODE_WHITEBOARD;
    } else {
        GlobalSetPanelHeight(kDesktopTopStrip);
        // Leaving the whiteboard layout brings back the knot that ShowMainKnot last stored in
        // mTopKnot.
        EG3DcomByName(EG3DcomActivateKnot, mTopKnot);
        mModeBits &= ~MODE_WHITEBOARD;
    }
}

void CQGL_TPX_Interface::ChangeModeBits(int set, int clear)
{
    // Only one earlier state is kept, so a second change before RestoreModeBits overwrites the
    // first. A bit in both arguments ends up cleared: bits 5 with set 2 and clear 4 become 3.
    mPrevModeBits = mModeBits;
    mModeBits = (set | mModeBits) & ~clear;
}

void CQGL_TPX_Interface::RestoreModeBits()
{
    mModeBits = mPrevModeBits;
    // Restoring the bits alone would leave the panel height and knots of the other layout in
    // place.
    SetSmartMode((mModeBits & MODE_WHITEBOARD) != 0);
}

void CQGL_TPX_Interface::ShowMainKnot(bool minimal)
{
    // The minimal frame takes precedence over the whiteboard layout. The choice is stored as well
    // as shown, since SetSmartMode needs it later.
    mTopKnot = minimal ? "MinimalFrameKnot" : IsWhiteboardLayout() ? "SmartBoardKnot" : "MainKnot";
    CG3DResHelper::ShowKnot(mTopKnot, true);
}

void CQGL_TPX_Interface::SetLanguage(int language)
{
    if (mWindow)
        mWindow->mLanguage = language;
    EG3Dcom(EG3DcomAdjust, nullptr);
    mLanguage = language;
    // Language 0 shows the German buttons, and any other value shows the English ones.
    const bool german = language == 0;
    for (const char *name : {"VeltmarImgBt", "SbMenuBt", "SbSucheBt"})
        CG3DResHelper::ShowItem(name, german);
    for (const char *name : {"SbMenuEngBt", "SbSucheEngBt", "VeltmarImgBtEn"})
        CG3DResHelper::ShowItem(name, !german);
}

void CQGL_TPX_Interface::ShowTab(const char *name, bool show)
{
    EG3DcomByName(show ? EG3DcomLoadTableau : EG3DcomUnloadTableau, name);
}

void CQGL_TPX_Interface::Command(int command)
{
    EG3Dcom(command, nullptr);
}

// Read-outs ------------------------------------------------------------------------------------

void CQGL_TPX_Interface::ShowPosition(CG3D_Engine *engine)
{
    if (!engine)
        return;
    engine->CalcCenterPosition(nullptr);
    // Works on a copy, so the stored search result stays unchanged for the next update.
    SG3DcomParams p = mLongRec;
    p.mValue = 0;
    // East is "O" in German and "E" in English; west is "W" in both. Without the text table
    // the German letter stands.
    const char *east = GetText(kTextEast);
    const char letters[] = {east[0] && east[0] != '?' ? east[0] : 'O', 'W', 0};
    p.mText = mLongText = degreeText(engine->mFrontLong, letters);
    EG3Dcom(EG3DcomChangeString, &p);
    p = mLatiRec;
    p.mValue = 0;
    p.mText = mLatiText = degreeText(engine->mFrontLati, "NS");
    EG3Dcom(EG3DcomChangeString, &p);
    SetHeightReadout(engine->mHeightKm);
}

void CQGL_TPX_Interface::SetHeightReadout(double heightKm)
{
    SG3DcomParams p = mHoeheRec;
    p.mValue = 0;
    // Below 5 km the height is shown in whole metres: 4.2 gives "4200m", 5 gives "5km" and 12.6
    // gives "13km".
    if (heightKm < 5)
        p.mText = std::to_string(std::lround(heightKm * 1000)) + "m";
    else
        p.mText = std::to_string(std::lround(heightKm)) + "km";
    mHeightText = p.mText;
    EG3Dcom(EG3DcomChangeString, &p);
}

bool CQGL_TPX_Interface::TooltipStep()
{
    // The hover count runs in both layouts; the whiteboard ring's fade decides its redraws.
    const bool hoverChanged = EG3Dcom(EG3DcomTimer, nullptr) != 0;
    if (IsWhiteboardLayout() && mWhiteboard)
        return mWhiteboard->FadeStep();
    return hoverChanged;
}

// Reference rectangles --------------------------------------------------------------------

void CQGL_TPX_Interface::DrawRefRect(float x, float y, int number)
{
    if (number < 1 || number > 5)
        return;
    // Numbers run from 1 to 5 and the array from 0. The range test above must stay ahead of this
    // access.
    const SRefRect &r = mRefRects[number - 1];
    if (!r.mRefTexture)
        return;
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The identity matrix makes x and y independent of the caller's modelview transform, which the
    // pop brings back. Texturing and blending are switched off at the end whatever their state was
    // before, so a caller that needs them must enable them again.
    glLoadIdentity();
    // The hot spot lands on the given point: number 2 at ratio 1, drawn at (100, 100), starts at
    // (77, 78).
    glTranslatef(x - r.mHotSpot[0], y - r.mHotSpot[1], 0);
    glBindTexture(GL_TEXTURE_2D, GLuint(r.mRefTexture[0]));
    GLDrawTexQuadAtOrigin(SRectF {r.mRect[0], r.mRect[1], r.mRect[2], r.mRect[3]},
        STexRect {r.mTex[0], r.mTex[1], r.mTex[2], r.mTex[3]});
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

void CQGL_TPX_Interface::DrawRefRectCentered(
    float x0, float y0, float x1, float y1, int number, int hotX, int hotY)
{
    if (number < 1 || number > 5)
        return;
    SRefRect &r = mRefRects[number - 1];
    // The hot spot is written into the shared entry, so later DrawRefRect calls with this number
    // use it too. Unlike the table's values it is not multiplied by the pixel ratio.
    r.mHotSpot[0] = float(hotX);
    r.mHotSpot[1] = float(hotY);
    // Centres the rectangle in the box before the hot spot is subtracted: number 1 is 53 wide at
    // ratio 1, so in a box from 0 to 100 it starts at 23.5 minus hotX.
    DrawRefRect(x0 + (x1 - x0) / 2 - (r.mRect[2] - r.mRect[0]) / 2,
        y0 + (y1 - y0) / 2 - (r.mRect[3] - r.mRect[1]) / 2, number);
}

// Engine flags and the settings file ---------------------------------------------------

void CQGL_TPX_Interface::GetConfig(CConfig *settings)
{
    CG3D_Engine *engine = mEngine ? mEngine : mCameraEngine;
    if (!engine || !settings)
        return;
    for (int id : kFixedFlags)
        if (const char *name = engine->GetMapName(id))
            settings->SetInt(name, engine->GetEngineFlag(id) ? 1 : 0);
}

void CQGL_TPX_Interface::SetConfig(CConfig *settings)
{
    CG3D_Engine *engine = mEngine ? mEngine : mCameraEngine;
    std::vector<int> configured;
    CollectConfiguredFlags(settings, configured);
    // Flags are only switched on here; one stored as 0 keeps its current state. Without an engine
    // the list is empty, so the pointer is not used.
    for (int id : configured)
        engine->SetFlag(id, true);
}

void CQGL_TPX_Interface::SetInitConfig()
{
    CG3D_Engine *engine = mEngine ? mEngine : mCameraEngine;
    if (!engine)
        return;
    for (int id : kStartFlags) {
        if (const char *name = engine->GetMapName(id)) {
            // The button is set along with the flag so that the interface shows the engine's
            // state.
            CG3DResHelper::SetButtonState(name, true);
            engine->SetFlag(id, true);
        }
    }
}

void CQGL_TPX_Interface::CollectConfiguredFlags(CConfig *settings, std::vector<int> &out)
{
    CG3D_Engine *engine = mEngine ? mEngine : mCameraEngine;
    if (!engine || !settings)
        return;
    for (int id : kFixedFlags) {
        const char *name = engine->GetMapName(id);
        int value = 0;
        if (name && settings->GetInt(name, &value) && value != 0)
            out.push_back(id);
    }
}

void CQGL_TPX_Interface::CollectActiveFlags(std::set<int> &out)
{
    CG3D_Engine *engine = mEngine ? mEngine : mCameraEngine;
    if (!engine)
        return;
    for (int id : kFixedFlags)
        if (engine->GetEngineFlag(id))
            out.insert(id);
}

// Queries and small setters -------------------------------------------------------------

bool CQGL_TPX_Interface::TakeNewLineFlag()
{
    // Reading clears the flag, so one change is reported to one caller only.
    const bool flag = mNewLine;
    mNewLine = false;
    return flag;
}

bool CQGL_TPX_Interface::TakeZoomDragStarted()
{
    const bool flag = mZoomDragStarted;
    mZoomDragStarted = false;
    return flag;
}

bool CQGL_TPX_Interface::GetEngineFlag41() const
{
    const CG3D_Engine *engine = mEngine ? mEngine : mCameraEngine;
    return engine && engine->GetEngineFlag(EG3D_FLAG_INTERACTIONS);
}

int CQGL_TPX_Interface::SetToolLineWidth(float width)
{
    mTool.mWidth = width;
    // The hand and flight tools do not start a new line; with the other tools the changed width
    // applies from a new line on.
    if (mToolMode != ETOOL_HAND && mToolMode != ETOOL_FLIGHT)
        mNewLine = true;
    return 1;
}

int CQGL_TPX_Interface::SetToolColor(const float *rgba)
{
    // Only the pointer is kept, so the caller's colour values must outlive their use by the tool.
    mTool.mColor = rgba;
    if (mToolMode != ETOOL_HAND && mToolMode != ETOOL_FLIGHT)
        mNewLine = true;
    return 1;
}

int CQGL_TPX_Interface::SetToolTransparency(float transparency)
{
    mTool.mTransparency = transparency;
    if (mToolMode != ETOOL_HAND && mToolMode != ETOOL_FLIGHT)
        mNewLine = true;
    return 1;
}

void CQGL_TPX_Interface::SetMousePosition(int x, int y)
{
    // The old position has to be saved before it is overwritten, as the movement is computed from
    // it. Window y grows downwards and mMoveY upwards: going from (10, 50) to (15, 40) gives the
    // movement (5, 10).
    mPrevMouseX = mMouseX;
    mPrevMouseY = mMouseY;
    mMouseX = x;
    mMouseY = y;
    mMoveX = float(x - mPrevMouseX);
    mMoveY = float(mPrevMouseY - y);
}

void CQGL_TPX_Interface::AddEvent(int type, int delay, const char *name, void *data)
{
    // Without an event list the event is dropped, and data is left untouched.
    if (mEventList)
        mEventList->AddEvent(type, delay, name, data);
}

void CQGL_TPX_Interface::ClickNamedButton(const char *name)
{
    CG3DResHelper::ClickButton(name, true);
}

// Web pages ------------------------------------------------------------------------------

void CQGL_TPX_Interface::OpenHelp()
{
    // Before Init or after CloseWindow there is no window record, and the German page is chosen.
    const bool english = mWindow && mWindow->mLanguage != 0;
    openPage(english ? "/tpx4/hilfe3-en" : "/tpx4/hilfe");
}

void CQGL_TPX_Interface::OpenSchoolSearch()
{
    openPage("/schulsuche.php");
}
