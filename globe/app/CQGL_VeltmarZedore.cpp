#include <GL/glew.h>

#include "app/CQGL_VeltmarZedore.h"

#include "WindowServices.h"
#include "app/CGameControllers.h"
#include "dialogs/base/CQtAnmeldeDialogWhiteboard.h"
#include "dialogs/base/CQtModeSelectDialog.h"
#include "dialogs/base/CQtSucheingabeDialog.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/FailsafeFile.h"
#include "engine/SAtlasKarte.h"
#include "engine/TpxFile.h"
#include "gl/CGL_Object.h"
#include "glui/CG3DResHelper.h"
#include "glui/CQGL_TPX_Interface.h"
#include "glui/EG3Dcom.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "server/CQGL_TPX_Network.h"
#include "server/ServerSettings.h"
#include "util/CConfig.h"
#include "util/CFileIO.h"
#include "util/CG3D_Vars.h"
#include "util/FileUtil.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"
#include "util/TraceHooks.h"

#include <GL/glu.h>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Text table: "Die Kartendatei %1 konnte nicht gelesen werden."
const unsigned int kTextMapFileUnreadable = 3046;

CQGL_VeltmarZedore *gZedore = nullptr;
std::string gFirstArgument;
bool gInitDone = false;
QTranslator *gTranslator = nullptr;
bool gTranslatorInstalled = false;
CConfig gSettings;
bool gConfigReadOk = false;
QElapsedTimer gIntervalClock;
const unsigned int kTrace = 0x1;

// Saved engine flags in their collection order (17 is listed twice and stored once).
const int kSavedFlags[] = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 17, 23, 24, 25,
    26, 27, 28, 29, 30, 31, 32, 42, 43, 44, 41, 40, 46};

} // namespace

CQGL_VeltmarZedore *GlobalZedore()
{
    return gZedore;
}

void GlobalSetZedore(CQGL_VeltmarZedore *zedore)
{
    gZedore = zedore;
    GlobalSetMainWidget(zedore);
    // Dialogs made by other dialogs enter the main widget's list, for the end dialog.
    if (!zedore) {
        SetDialogListReceiver(nullptr);
        return;
    }
    SetDialogListReceiver([](CQtStandardDialog *dialog) {
        if (gZedore)
            gZedore->AddStandardDialogToList(dialog);
    });
}

const std::string &FirstArgument()
{
    return gFirstArgument;
}

void SetFirstArgument(const std::string &argument)
{
    gFirstArgument = argument;
}

void ClearFirstArgument()
{
    gFirstArgument.clear();
}

bool HasDocumentArgument()
{
    return !gFirstArgument.empty() && gFirstArgument[0] != '-';
}

CQGL_VeltmarZedore::CQGL_VeltmarZedore(QWidget *parent)
    : CQGL_Basic(parent)
{
    mAtlasNumber = int(kDefaultAtlasCode);
    mUserAtlascode = kDefaultAtlasCode;
    // The least size keeps the view taller than the panel; on a smaller screen (or at a large
    // display scale) the screen is the limit, or the window would reach past it.
    QSize least(1095, 600);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        least = least.boundedTo(screen->availableGeometry().size());
    setMinimumSize(least);
    connect(this, SIGNAL(SignalShowMessageBox(const char *)), this,
        SLOT(SlotShowMessageBox(const char *)));
}

CQGL_VeltmarZedore::~CQGL_VeltmarZedore()
{
    if (mLoadThread)
        mLoadThread->Stop();
    if (gZedore == this)
        GlobalSetZedore(nullptr);
    // These have no parent: the network clients first, so no reply reaches the rest.
    for (CQGL_TPX_Network **client : {&mNetwork, &mNetworkMaps, &mNetworkOsm}) {
        delete *client;
        *client = nullptr;
    }
    delete mMapsXml;
    mMapsXml = nullptr;
    delete mLoadThread;
    mLoadThread = nullptr;
    delete mInterface;
    mInterface = nullptr;
}

void CQGL_VeltmarZedore::ParseArgs(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-stereo")
            mFlags |= EOPT_STEREO;
        else if (a == "-ana")
            mFlags |= EOPT_ANAGLYPH;
        else if (a == "-fullscreen")
            mFlags |= EOPT_FULLSCREEN;
        else if (a == "-whiteboard") {
            mFlags |= EOPT_WHITEBOARD;
            mWhiteboardMode = 1;
        } else if (a == "-grundschule") {
            mFlags |= EOPT_PRIMARYSCHOOL;
            GlobalSetPrimarySchool(true);
        } else if (a == "-ext")
            mFlags |= EOPT_EDITORIAL;
    }
    if (FileExists("daten/grundschulmodus.txt"))
        mFlags |= EOPT_PRIMARYSCHOOL;
}

void CQGL_VeltmarZedore::ShowByMode()
{
    if (mFlags & EOPT_FULLSCREEN)
        showFullScreen();
    else
        showMaximized();
    if (mFlags & EOPT_ANAGLYPH)
        SwitchAnaglyph();
    else if (mFlags & EOPT_STEREO)
        SwitchQuadBufferStereo();
    else
        GlobalSetPanelHeight(kDesktopTopStrip);
}

void CQGL_VeltmarZedore::SwitchAnaglyph()
{
    if (mStereoMode == 1) {
        mStereoMode = 0;
        mInterfaceVisible = true;
        mAnaglyphOn = false;
        GlobalSetPanelHeight(kDesktopTopStrip);
        return;
    }
    mStereoMode = 1;
    mInterfaceVisible = false;
    mAnaglyphOn = true;
    GlobalSetPanelHeight(0);
    mTownsShown = false;
    mMessageText = "Stereo Mode";
    mMessageCount = 200;
}

void CQGL_VeltmarZedore::SwitchQuadBufferStereo()
{
    if (mStereoMode == 6) {
        mStereoMode = 0;
        mInterfaceVisible = true;
        GlobalSetPanelHeight(kDesktopTopStrip);
        UpdateCursor();
        return;
    }
    mStereoMode = 6;
    mInterfaceVisible = false;
    GlobalSetPanelHeight(0);
    setCursor(Qt::BlankCursor);
    mTownsShown = false;
    mMessageText = "Stereo Mode";
    mMessageCount = 200;
}

bool CQGL_VeltmarZedore::Init()
{
    if (gInitDone)
        return false;
    for (const GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
        const char *value = reinterpret_cast<const char *>(glGetString(name));
        LogTextValue("GL: ", value ? value : "", kTrace);
    }
    CheckCriticalFolders();
    gInitDone = true;
    GlobalLoadPictureCap();
    mEngine = new CG3D_Engine;
    mNetwork = new CQGL_TPX_Network(this);
    mNetworkMaps = new CQGL_TPX_Network(this);
    mNetworkOsm = new CQGL_TPX_Network(this);
    mMapsXml = new CQGL_TPX_MapsXml(this);
    connect(mMapsXml, &CQGL_TPX_MapsXml::SignalSegListFailed, this,
        &CQGL_VeltmarZedore::SlotSegListFailed);
    connect(mNetwork, &CQGL_TPX_Network::SignalMaterialFailed, this,
        &CQGL_VeltmarZedore::SlotMaterialFailed);
    ReadConfig();
    ReadSettings();
    // A remembered whiteboard surface starts as the whiteboard option does: known before the
    // interface takes its scheme, the dialogs are made and the bridge is loaded.
    if (GetSavedSurfaceMode() == ESURFACE_WHITEBOARD) {
        mFlags |= EOPT_WHITEBOARD;
        mWhiteboardMode = 1;
    }
    LoadTextTable("daten/strings.tabsv");
    // What is said before the login window sets it (a server out of reach, the letter for
    // east) comes in the kept language.
    int language = 0;
    SetTextLanguage(CG3D_Vars::GetVarInt("LANGUAGE", &language) ? language : 0);
    InitEngine();
    InitInterface();
    InitConfigInterface();
    InitTimer();
    InitLoadThread();
    GlobalSetInitStage(2);
    mInterface->UpdateZoomSlider();
    mNetwork->ConnectToServer(mServerHost, "");
    mNetwork->ReceiveVersionInfo();
    if (mWhiteboardMode == 1)
        InitSmartBoard();
    ConnectPipe();
    return true;
}

bool CQGL_VeltmarZedore::CheckCriticalFolders()
{
    for (const char *name : {"Resource1x", "Resource2x", "daten"}) {
        if (!FileExists(name)) {
            std::ostringstream text;
            text << "Ordner nicht gefunden:" << name << " ft=" << 0;
            FatalExit(text.str().c_str());
            return false;
        }
    }
    return true;
}

void CQGL_VeltmarZedore::InitTranslator(const char *language)
{
    if (!gTranslator)
        gTranslator = new QTranslator(this);
    const bool loaded = gTranslator->load(
        QString("daten/translations/qt_") + QString::fromLatin1(language) + ".qm");
    if (loaded && !gTranslatorInstalled) {
        QCoreApplication::installTranslator(gTranslator);
        gTranslatorInstalled = true;
    }
}

void CQGL_VeltmarZedore::InitEngine()
{
    const bool unclean = FailsafeFile(GlobalProgramTitle(), 0);
    if (unclean)
        mEngine->SetEngineFlag(EG3D_FLAG_FAILSAFE, true);
    InitConfigEngine();
    // The start stands at the distance every later move keeps, so the first move does not jump.
    mEngine->UpdateViewOffset();
    mEngine->InitObjects(mLanguage);
    // Place labels are sized for the start height, which a restored zoom changes.
    mEngine->UpdateLabelScale();
    mEngine->InitReplayFiles("replays");
    mEngine->mSettleCount = 30;
    // Full screen and stereo shows start turning the object, whatever was chosen last.
    if (mFlags & (EOPT_FULLSCREEN | EOPT_STEREO))
        mEngine->mRotationReference = 0;
    const std::string start = mEngine->GetSettingsDir() + kPathSeparator + "start.txt";
    if (!FileExists(start)) {
        WriteBufferToFile(start.c_str(), "test=1", 6);
        for (int flag : {EG3D_FLAG_STARS, EG3D_FLAG_HALO, EG3D_FLAG_CROSS, EG3D_FLAG_INTERACTIONS})
            mEngine->SetEngineFlag(flag, true);
        CG3D_Vars::SetVarInt("CHECKVERSION", 1);
    }
    mEngine->LoadSymbolsTrafficSigns();
    mEngine->LoadSymbolTable("daten/symbols/iconlist.tabsv");
    mEngine->LoadSymbolTable("daten/symbols/wneu.tabsv");
}

void CQGL_VeltmarZedore::InitInterface()
{
    int language = 0;
    if (!CG3D_Vars::GetVarInt("LANGUAGE", &language))
        language = 0;
    mLanguage = language;
    mInterface = new CQGL_TPX_Interface(this, mEngine);
    mInterface->Init(int(GlobalWindowWidth()), int(GlobalWindowHeight()), mLanguage);
    mInterface->ShowPosition(mEngine);
    mInterface->SetEventList(&mEvents);
    mInterface->mEngine = mEngine;
    InitTranslator("de");
    mInterface->SetSmartMode(mWhiteboardMode == 1);
    mEngine->SetEngineFlag(EG3D_FLAG_ORTHODROME, true);
    mEngine->SetEngineFlag(EG3D_FLAG_STREETMAP, true);
    CreateDialogs();
    mNavi = std::make_unique<CQGL_TPX_NaviZedore>();
    mNavi->Init("");
    GameControllers::InitJoysticks();
    // The clients time their requests and replies against one clock.
    gIntervalClock.start();
    for (CQGL_TPX_Network *client : {mNetwork, mNetworkMaps, mNetworkOsm})
        if (client)
            client->SetIntervalClock(&gIntervalClock);
}

void CQGL_VeltmarZedore::InitTimer()
{
    mTimer = new QTimer(this);
    connect(mTimer, SIGNAL(timeout()), this, SLOT(SlotTimer50hz()));
    mTimer->start(16);
}

void CQGL_VeltmarZedore::InitLoadThread()
{
    mLoadThread = new CQT_LoadThread(this);
    mLoadThread->start(QThread::InheritPriority);
}

// Configuration files --------------------------------------------------------------------

void CQGL_VeltmarZedore::CopyConfigFile(const char *source, const char *destination)
{
    const std::string target = mEngine->GetSettingsDir() + kPathSeparator + destination;
    if (FileExists(target))
        return;
    const std::string from = std::string("daten") + kPathSeparator + source;
    MakePathDirectories(target, kPathSeparator);
    CopyFileBinary(from, target);
}

void CQGL_VeltmarZedore::ReadConfig()
{
    mEngine->InitUserPath();
    const std::string path = mEngine->GetSettingsDir() + kPathSeparator + "config3.txt";
    CopyConfigFile("config3.txt", "config3.txt");
    const char *vendor = reinterpret_cast<const char *>(glGetString(GL_VENDOR));
    if (vendor && std::string(vendor) == "Intel")
        CopyConfigFile("settings3_intel.txt", "settings3.txt");
    else
        CopyConfigFile("settings3.txt", "settings3.txt");
    CConfig config;
    if (!config.ReadConfig(path.c_str())) {
        FatalExit("config.txt nicht gefunden");
        return;
    }
    int code = 0;
    if (config.GetInt("ATLASCODE", &code))
        mUserAtlascode = unsigned(code);
    // The server hosts are settings of this installation, read with the rest of the file.
    LoadServerSettings(config);
    mServerHost = ServerSettings().mDataHost;
    mServerHost2 = ServerSettings().mMapsHost;
    int local = 0;
    if (config.GetInt("LOCALMAPS", &local))
        mLocalMaps = local;
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        int atlas = 0;
        if (config.GetInt(("PIPE_ATLAS" + n).c_str(), &atlas))
            mPipeAtlas[i] = atlas;
        config.GetString(("PIPE_ISBN" + n).c_str(), &mPipeIsbn[i]);
    }
    std::string language;
    if (config.GetString("LANGUAGE", &language)) {
        if (language == "GER")
            mLanguage = ELANGUAGE_GERMAN;
        else if (language == "ENG")
            mLanguage = ELANGUAGE_ENGLISH;
    }
}

void CQGL_VeltmarZedore::ReadSettings()
{
    const std::string path = mEngine->GetSettingsDir() + kPathSeparator + "settings3.txt";
    gSettings = CConfig();
    gConfigReadOk = gSettings.ReadConfig(path.c_str());
}

void CQGL_VeltmarZedore::InitConfigEngine()
{
    if (!gConfigReadOk)
        return;
    int landscape = 1;
    if (!gSettings.GetInt("Landscape", &landscape))
        landscape = 1;
    mEngine->mLandscape = landscape;
    double value = 0;
    if (gSettings.GetDouble("Longitude", &value))
        mEngine->mLatAngle = value;
    if (gSettings.GetDouble("Latitude", &value))
        mEngine->mLonAngle = value;
    mEngine->CalcCenterPosition(nullptr);
    // The zoom of the last run comes back with its position, within the heights a zoom allows.
    if (gSettings.GetDouble("Altitude", &value) && std::isfinite(value) && value > 0)
        mEngine->mHeightKm = std::min(std::max(value, mEngine->GetMinHeight()), 12800.0);
    // The base imagery of the tiles follows the globe texture.
    SlotSetOsmServer(landscape == 0 ? 1 : 0);
}

void CQGL_VeltmarZedore::InitConfigInterface()
{
    if (gConfigReadOk) {
        mInterface->SetConfig(&gSettings);
        int linkMode = 0;
        mInterface->mLinkMode = gSettings.GetInt("LinkMode", &linkMode) ? linkMode : 0;
    } else {
        mInterface->SetInitConfig();
        // Without settings the globe still shows the aerial base tiles.
        SlotSetOsmServer(0);
    }
    InitLegende();
    // The interface's corner shows the program's version, in either language.
    SG3DcomParams version;
    version.mName = "VersionStr";
    if (EG3Dcom(EG3DcomSearchChild, &version))
        for (int language : {0, 1}) {
            version.mValue = language;
            version.mText = GlobalVersionText();
            EG3Dcom(EG3DcomChangeString, &version);
        }
}

void CQGL_VeltmarZedore::InitLegende()
{
    if (!gConfigReadOk)
        return;
    if (mSceneDialog) {
        std::vector<int> flags;
        for (int id : kSavedFlags) {
            const char *name = mEngine->GetMapName(id);
            int value = 0;
            if (name && gSettings.GetInt(name, &value) && value != 0)
                flags.push_back(id);
        }
        mSceneDialog->SetLegendFlags(flags);
        mSceneDialog->SetLandscapeRadio(mEngine->mLandscape);
    }
    CG3DResHelper::SetButtonState("ProfileButton", mEngine->GetEngineFlag(EG3D_FLAG_PROFILESHOW));
}

void CQGL_VeltmarZedore::WriteSettings()
{
    if (!mEngine)
        return;
    CConfig out;
    if (mInterface)
        mInterface->GetConfig(&out);
    // A scene's layers are not the teacher's settings.
    for (const auto &own : mOwnLayerStates) {
        const char *name = mEngine->GetMapName(own.first);
        int stored = 0;
        if (name && out.GetInt(name, &stored))
            out.SetInt(name, own.second ? 1 : 0);
    }
    out.SetDouble("Longitude", mEngine->mLatAngle);
    out.SetDouble("Latitude", mEngine->mLonAngle);
    out.SetDouble("Altitude", mEngine->mHeightKm);
    out.SetInt("Landscape", mOwnLandscape >= 0 ? mOwnLandscape : mEngine->mLandscape);
    out.SetInt("LinkMode", mInterface ? mInterface->mLinkMode : 0);
    const std::string path = mEngine->GetSettingsDir() + kPathSeparator + "settings3.txt";
    // A file that cannot be replaced (a full disk) stays as it was; the end goes on.
    if (!out.WriteConfig(path.c_str())) {
        std::printf("***** settings not written: %s\n", path.c_str());
        std::fflush(stdout);
    }
}

// Hand-off files ------------------------------------------------------------------------

// The file is read before anything is reset: a file that cannot be read is named, and the shown
// map gives way only to a map that exists.
bool CQGL_VeltmarZedore::LoadTpxMapfile(const char *path)
{
    int values[8] = {32, 1, 0, 1, 0, 0, 0, 0};
    if (!path || !ReadTpxFile(path, values)) {
        const QString name = path ? QFileInfo(QFile::decodeName(path)).fileName() : QString();
        const QByteArray text
            = QString::fromUtf8(GetText(kTextMapFileUnreadable)).arg(name).toUtf8();
        ShowTimedMessage(text.constData(), 400);
        if (mEngine)
            mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
        return false;
    }
    static SAtlasKarte karte;
    karte = SAtlasKarte {values[2], values[3], values[4], values[5], values[6]};
    SlotLoadKarteExtern(&karte);
    return true;
}

void CQGL_VeltmarZedore::HandOver(const QByteArray &argument)
{
    // Before the login there is no catalogue to find the map in, and before the first frame
    // no engine: the document waits as the first argument, which the login opens (the
    // primary-school start has no login to open it).
    const bool login = mAppMode == EAPPMODE_REGISTER && !(mFlags & EOPT_PRIMARYSCHOOL);
    if (!mEngine || mAppMode == EAPPMODE_STARTSCREEN || login || mAppMode == EAPPMODE_MODESELECT) {
        SetFirstArgument(argument.toStdString());
        return;
    }
    LoadTpxMapfile(argument.constData());
}

// Shared operations -----------------------------------------------------------------------

void CQGL_VeltmarZedore::SetWaitCursor(bool wait)
{
    if (mStereoMode != 0 || (QApplication::keyboardModifiers() & Qt::ShiftModifier))
        return;
    setCursor(wait ? Qt::WaitCursor : Qt::ArrowCursor);
}

void CQGL_VeltmarZedore::UpdateCursor()
{
    if (mWhiteboardMode == 0 || mAppMode == EAPPMODE_REGISTER || gShowMouse)
        setCursor(Qt::ArrowCursor);
    else
        setCursor(Qt::BlankCursor);
}

bool CQGL_VeltmarZedore::PenCursor(int kind)
{
    if (mWhiteboardMode != 0 || !mInterface)
        return false;
    // The mouse is in widget pixels, the panel strip in device pixels.
    if (float(mMouseY) * GlobalDevicePixelRatio() < GlobalPanelHeight()) {
        UpdateCursor();
        return false;
    }
    setCursor(Qt::BlankCursor);
    int vx = 0, vy = 0;
    WindowToViewport(mMouseX, mMouseY, &vx, &vy);
    mInterface->DrawRefRect(float(vx), float(vy), kind);
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    ++mFrameTrace.mPenCursors;
    return true;
}

void CQGL_VeltmarZedore::Resize()
{
    if (!mInterface)
        return;
    mInterface->Resize(int(GlobalWindowWidth()), int(GlobalWindowHeight()));
}

void CQGL_VeltmarZedore::RefreshViewMatrices()
{
    mEngine->SetupPerspective();
    mEngine->SetupModelView();
    mEngine->ReadGlMatrices();
}

void CQGL_VeltmarZedore::DragView()
{
    // The night globe is drawn with the engine's camera, so moving the view turns it as well.
    mEngine->MoveView(mInterface->mMoveScaledX, mInterface->mMoveScaledY, 0, false);
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    mEngine->SetEngineFlag(EG3D_FLAG_VIEWCHANGED, true);
    mInterface->UpdateZoomSlider();
    // The position read-outs follow the drag.
    mInterface->ShowPosition(mEngine);
}

void CQGL_VeltmarZedore::SliderStep()
{
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    mEngine->mSettleCount = 30;
}

bool CQGL_VeltmarZedore::UserHasAtlas(unsigned code) const
{
    if (!mAtlasCodesVec)
        return false;
    for (int c : *mAtlasCodesVec)
        if (unsigned(c) == code)
            return true;
    return false;
}

void CQGL_VeltmarZedore::closeEvent(QCloseEvent *event)
{
    if (mAppMode == EAPPMODE_ENDDIALOG || mAppMode == EAPPMODE_TEST || mStereoMode == 6) {
        event->accept();
        WriteSettings();
        CG3D_Vars::SetVarInt("LANGUAGE", mLanguage);
        if (mInterface)
            mInterface->CloseWindow();
        if (mAppMode == EAPPMODE_ENDDIALOG) {
            // A close in the end dialog is a clean end as much as its "Ja": the next start
            // keeps the caches.
            FailsafeFile(GlobalProgramTitle(), 1);
            if (mLoadThread)
                mLoadThread->Stop();
            std::exit(0);
        }
        return;
    }
    event->ignore();
    InitEndDialog();
}

void CQGL_VeltmarZedore::moveEvent(QMoveEvent *event)
{
    CQGL_Basic::moveEvent(event);
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    if (mSearchInput)
        mSearchInput->MoveToOffset(corner.x(), corner.y());
    // The board reports screen positions; the bridge turns them into ours.
    if (mTafelbrug)
        WindowServices::setClientOrigin(reinterpret_cast<void *>(winId()), corner.x(), corner.y());
}

// The overview globe ----------------------------------------------------------------------

CQGL_TPX_NaviZedore::CQGL_TPX_NaviZedore() = default;
CQGL_TPX_NaviZedore::~CQGL_TPX_NaviZedore() = default;

void CQGL_TPX_NaviZedore::Init(const std::string &dataFolder)
{
    mSphere = std::make_unique<CGL_Sphere>();
    if (!mSphere->SetTextureSphere(
            14.5f, 64, 64, (dataFolder + "daten/levelk.png").c_str(), nullptr)) {
        mSphere.reset();
        return;
    }
    mSphere->Init("Small Zedore");
}

void CQGL_TPX_NaviZedore::Draw(float x, float y, float z)
{
    if (!mSphere)
        return;
    const float specular[4] = {1, 1, 1, 1}, diffuse[4] = {0.8f, 0.8f, 0.8f, 1},
                ambient[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 10);
    const float white[4] = {1, 1, 1, 1}, half[4] = {0.5f, 0.5f, 0.5f, 1}, none[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, half);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT1, GL_SPECULAR, none);
    const float r = GlobalDevicePixelRatio();
    const float W = GlobalWindowWidth(), H = GlobalWindowHeight();
    const int h = int(150 * r), w = int(GlobalViewAspect() * float(h));
    glDisable(GL_DEPTH_TEST);
    glPushMatrix();
    glLoadIdentity();
    // The engine's camera: from -z towards the centre, so the same face as the view is seen.
    gluLookAt(0, 0, -60, 0, 0, 0, 0, 1, 0);
    glViewport(int(W - (189 * r - 12 * r + w * 0.5f)), int(H - (76 * r + h * 0.5f)), w, h);
    glRotatef(z, 0, 0, 1);
    glRotatef(x, 1, 0, 0);
    glRotatef(y, 0, 1, 0);
    glEnable(GL_TEXTURE_2D);
    glRotatef(90, 0, 1, 0);
    glRotatef(90, 1, 0, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    mSphere->Draw();
    glDisable(GL_BLEND);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHT1);
}

// The load thread ---------------------------------------------------------------------------

CQT_LoadThread::CQT_LoadThread(QObject *zedore)
    : mZedore(zedore)
{
}

void CQT_LoadThread::Stop()
{
    mStop = true;
    mMutex.lock();
    mCondition.wakeAll();
    mMutex.unlock();
    wait();
}

void CQT_LoadThread::run()
{
    connect(this, SIGNAL(SignalLoadFinished()), mZedore, SLOT(SlotLoadFinished()));
    while (!mStop) {
        mMutex.lock();
        // Nothing but the program's end wakes this wait; the stop flag makes that end clean.
        if (!mStop)
            mCondition.wait(&mMutex);
        mMutex.unlock();
        if (mStop)
            break;
        mMutex2.lock();
        QThread::sleep(5);
        emit SignalLoadFinished();
        mMutex2.unlock();
    }
}
