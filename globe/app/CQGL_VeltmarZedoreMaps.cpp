// Atlas maps on the globe: the atlas choice and its catalogue, one map requested by the main
// menu, the hand-off file or the pipe, its overlay segments fetched one after another, the
// legend, and the data server's town messages and map files.
#include "app/CQGL_VeltmarZedore.h"

#include "dialogs/base/CQtNightControlDialog.h"

#include "app/C3DZedorePipe.h"
#include "dialogs/base/CQtBundeslandDialog.h"
#include "dialogs/base/CQtLegendeDialog.h"
#include "dialogs/base/CQtNightControlDialog.h"
#include "dialogs/base/CQtVeltmarMapsControl.h"
#include "dialogs/base/CQtWaitMessageDialog.h"
#include "dialogs/flypath/CQtFlypathDialog.h"
#include "dialogs/mainmenu/CQtSymbolEigenschaftenDialog.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "dialogs/mainmenu/CQtWerkzeugeDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/CMapInfoXml.h"
#include "engine/SAtlasKarte.h"
#include "glui/CQGL_TPX_Interface.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "server/CQGL_TPX_Network.h"
#include "server/ServerMessage.h"
#include "util/CG3D_Vars.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"
#include "util/StringUtil.h"
#include "util/TextTable.h"

#include <QByteArray>
#include <QColor>
#include <QMutex>
#include <QMutexLocker>
#include <QPalette>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <queue>

namespace {

enum EAction { EACTION_SHOW_DIALOG = 1, EACTION_LOAD_DOCUMENT = 2 };

// Text table: "Die Karte %1 konnte nicht gespeichert werden."
const unsigned int kTextMapNotStored = 3020;
// Text table: "Die Karte %2 auf Seite %1 (Atlas %3) konnte nicht geladen werden."
const unsigned int kTextMapNotLoaded = 3045;
// Text table: "Karte %1 nicht geladen: keine Antwort des Kartenservers. ..."
const unsigned int kTextNoSegmentList = 3047;
// Text table: "Karte %1 nicht geladen."
const unsigned int kTextMapNotLoadedBecause = 3080;

std::unique_ptr<QByteArray> own(QByteArray *data)
{
    return std::unique_ptr<QByteArray>(data);
}

} // namespace

void CQGL_VeltmarZedore::ConnectPipe()
{
    connect(this, SIGNAL(SignalLoadKartePipe(const SAtlasKarte *)), this,
        SLOT(SlotLoadKartePipe(const SAtlasKarte *)));
    C3DZedorePipe::StartZedorePipe(this);
}

std::string CQGL_VeltmarZedore::PipeAtlasIsbn(int atlas) const
{
    for (int i = 0; i < 2; ++i)
        if (atlas == mPipeAtlas[i])
            return mPipeIsbn[i];
    return std::string();
}

void CQGL_VeltmarZedore::ShowMainMenu()
{
    if (!mSceneDialog)
        return;
    QPalette pal = mSceneDialog->palette();
    pal.setColor(QPalette::Window, QColor(8, 118, 178));
    mSceneDialog->setPalette(pal);
    if (mInterface)
        mSceneDialog->SetLinkModeRadio(mInterface->mLinkMode);
    // The desktop panel (62 pixels) holds the search field that must stay in sight.
    mSceneDialog->SetBottomReserve(mWhiteboardMode != 1 && mInterfaceVisible ? 62 : 0);
    mSceneDialog->ShowCentered(0, 0);
    mSceneDialog->RestoreMenuTab();
    mSceneDialog->update();
    if (mWerkzeugDialog)
        mWerkzeugDialog->hide();
    if (mSymbolDialog)
        mSymbolDialog->hide();
    if (mFlypathDialog)
        mFlypathDialog->HideAndResetTool();
}

// The main menu's atlas choice from the user's atlas codes.
static void FillMainMenuAtlasList(CQtTabDialog *menu, const std::vector<int> *codes)
{
    if (!menu || !codes)
        return;
    const std::vector<unsigned int> unsignedCodes(codes->begin(), codes->end());
    menu->InitAtlasListe(&unsignedCodes);
}

void CQGL_VeltmarZedore::FillMainMenuMaps()
{
    if (mSceneDialog)
        mSceneDialog->FillMapTable(100000);
}

void CQGL_VeltmarZedore::ParseActionDeq()
{
    while (!mActionDeq.empty()) {
        const int action = mActionDeq.front();
        mActionDeq.pop_front();
        if (action != EACTION_SHOW_DIALOG)
            continue;
        if (!mAtlasListFilled)
            FillMainMenuAtlasList(mSceneDialog, mAtlasCodesVec);
        mAtlasListFilled = true;
        FillMainMenuMaps();
        ShowMainMenu();
        SetWaitCursor(false);
    }
}

void CQGL_VeltmarZedore::SlotShowMainMenu()
{
    if (mAppMode != EAPPMODE_RUN || !mSceneDialog)
        return;
    SlotCloseFlugDialog();
    // The tools menu gives this mode back when it opens next.
    if (mEngine)
        mEngine->StoreToolMode();
    if (mInterface)
        mInterface->SetToolMode(ETOOL_HAND);
    mSceneDialog->PrepareShow();
    mSceneDialog->SlotMaximize();
    ShowMainMenu();
}

// Atlas and catalogue ---------------------------------------------------------------------

void CQGL_VeltmarZedore::SlotSetAtlascode(unsigned int newAtlasCode, unsigned int)
{
    if (newAtlasCode == mUserAtlascode)
        return;
    SlotChangeLanguage(newAtlasCode == kEnglishAtlasCode ? ELANGUAGE_ENGLISH : ELANGUAGE_GERMAN);
    mNetworkMaps->mFileListReceived = false;
    mUserAtlascode = newAtlasCode;
    SetWaitCursor(true);
    SlotActivateMaps();
}

void CQGL_VeltmarZedore::SlotActivateMaps()
{
    if (mLocalMaps > 0) {
        if (!mNetworkMaps->mFileListReceived)
            SlotActivateLocalMapList();
        return;
    }
    if (mNetworkMaps->mFileListReceived) {
        ShowMainMenu();
        FillMainMenuAtlasList(mSceneDialog, mAtlasCodesVec);
        FillMainMenuMaps();
        return;
    }
    if (CQtWaitMessageDialog *wait = WaitDialog()) {
        // The text table is UTF-8; the wait message takes Latin-1.
        wait->SetMessage(QString::fromUtf8(GetText(3001)).toLatin1().constData());
        wait->ShowDraggable();
    }
    SetWaitCursor(true);
    mActionDeq.push_back(EACTION_SHOW_DIALOG);
    SAtlasInfo atlas;
    if (mEngine->GetAtlasInfo(mUserAtlascode, &atlas))
        mMapsXml->GetMaplistXml(atlas);
    else if (mNetwork && !mNetwork->mVersionInfoOk)
        // The atlases come with the version reply: the list is asked once it is here.
        mMapListAwaitsVersion = true;
}

void CQGL_VeltmarZedore::SlotActivateLocalMapList()
{
    mEngine->ParseSavedMapXml(EXML_MAP_MODE_LIST);
    if (!mAtlasCodesVec) {
        mOwnAtlasCodes.clear();
        mAtlasCodesVec = &mOwnAtlasCodes;
    }
    // Without atlases of the login the edition's two atlases are offered.
    const std::vector<int> fallback = {mAtlasNumber, int(kSecondAtlasCode)};
    FillMainMenuAtlasList(mSceneDialog, mAtlasCodesVec->empty() ? &fallback : mAtlasCodesVec);
    FillMainMenuMaps();
    mNetworkMaps->mFileListReceived = true;
}

void CQGL_VeltmarZedore::SlotMapXmlRead(QByteArray *data, EReplyOutcome outcome)
{
    const auto owned = own(data);
    if (outcome != EREPLY_ANSWERED) {
        MapListFailed(ReplyFailureText(outcome));
        return;
    }
    // An empty or cut answer is no list, and leaves the list in hand.
    if (!data || !mEngine->ParseMapXml(data->constData(), data->size())) {
        MapListFailed(kTextReplyUnreadable);
        return;
    }
    mNetwork->mFileListReceived = true;
    ParseActionDeq();
    if (CQtWaitMessageDialog *wait = WaitDialog())
        wait->hide();
}

// A list that did not come is not taken as an empty one: that left an empty map table without
// a word, and the maps tab never asked again. The user hears why, and the next visit of the
// maps tab asks again.
void CQGL_VeltmarZedore::MapListFailed(unsigned int causeText)
{
    mActionDeq.erase(std::remove(mActionDeq.begin(), mActionDeq.end(), int(EACTION_SHOW_DIALOG)),
        mActionDeq.end());
    SetWaitCursor(false);
    if (mSceneDialog)
        mSceneDialog->ResetMapsActivated();
    if (CQtWaitMessageDialog *wait = WaitDialog())
        wait->hide();
    if (causeText)
        ShowMessageBoxText(QString::fromUtf8(GetText(causeText)));
}

void CQGL_VeltmarZedore::SlotSingleMapReadXml(QByteArray *data, EReplyOutcome outcome)
{
    static CMapInfoXml record;
    const auto owned = own(data);
    // An answer without the map is the catalogue's word; a failed or cut reply has a cause,
    // and the entry in hand from an earlier answer is not taken for it.
    unsigned int cause = outcome == EREPLY_ANSWERED ? 0 : ReplyFailureText(outcome);
    if (!cause && !(data && mEngine->ParseSingleMapXml(data->constData(), data->size())))
        cause = kTextReplyUnreadable;
    if (cause
        || !CG3D_Engine::GetSingleMapInfoXml(record, mMapsXml->mAtlasTeil, mMapsXml->mKarte)) {
        std::printf("***** SlotSingleMapReadXml: map %d of part %d not in the reply\n",
            mMapsXml->mKarte, mMapsXml->mAtlasTeil);
        TellMapNotLoaded(mMapAskedAtlas, mMapsXml->mSeite, mMapsXml->mKarte, cause);
        return;
    }
    // The map on screen gives way only now that its successor is known to exist.
    SlotKartenAus();
    mMapsXml->GetSeglist(mServerHost, record.mKmzDatei, true);
    RememberShownMap(record);
    if (mVeltmarMapsCtrl) {
        if (mSceneDialog)
            mVeltmarMapsCtrl->ShowAt(mSceneDialog->RightTopPosition(10, 0));
        else
            mVeltmarMapsCtrl->ShowDraggable();
        mVeltmarMapsCtrl->SetMapTitle(&record);
    }
}

void CQGL_VeltmarZedore::TellMapNotLoaded(int atlas, int page, int map, unsigned int causeText)
{
    QString text = QString::fromUtf8(GetText(kTextMapNotLoaded)).arg(page).arg(map).arg(atlas);
    if (causeText)
        text += QLatin1Char(' ') + QString::fromUtf8(GetText(causeText));
    ShowTimedMessage(text.toUtf8().constData(), 400);
    if (mEngine)
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

// The map shown stays until the catalogue entry of the new one has come, so a map the
// catalogue lacks never leaves the globe bare.
void CQGL_VeltmarZedore::SlotLoadKarteExtern(const SAtlasKarte *karte)
{
    SAtlasInfo atlas;
    if (!karte)
        return;
    if (!mEngine->GetAtlasInfo(unsigned(karte->mAtlas), &atlas)) {
        TellMapNotLoaded(karte->mAtlas, karte->mSeite, karte->mKarte, 0);
        return;
    }
    askSingleMap(atlas.mArticle, *karte);
}

void CQGL_VeltmarZedore::SlotLoadKartePipe(const SAtlasKarte *karte)
{
    if (!karte)
        return;
    if (mAppMode != EAPPMODE_RUN) {
        // Carried out once the run mode is reached; the pipe keeps the record.
        mEvents.AddEvent(EEVENT_LOAD_MAP_PIPE, 1, "MapEvent",
            const_cast<void *>(static_cast<const void *>(karte)));
        return;
    }
    const std::string isbn = PipeAtlasIsbn(karte->mAtlas);
    if (isbn.empty()) {
        TellMapNotLoaded(karte->mAtlas, karte->mSeite, karte->mKarte, 0);
        return;
    }
    askSingleMap(isbn, *karte);
}

void CQGL_VeltmarZedore::askSingleMap(const std::string &isbn, const SAtlasKarte &karte)
{
    mMapAskedAtlas = karte.mAtlas;
    mMapsXml->GetSingleMap(isbn, karte.mTeil, karte.mSeite, karte.mKarte);
}

void CQGL_VeltmarZedore::SlotKartenAus()
{
    mShownMapValid = false;
    mReplaceShownOnList = false;
    mMapBeforeMenu.reset();
    if (mNetworkMaps)
        mNetworkMaps->CancelAllRequests();
    if (mMapsXml)
        mMapsXml->ClearSegmentQueue();
    if (mVeltmarMapsCtrl)
        mVeltmarMapsCtrl->CloseDialog();
    // The legend goes with its map: left open it would explain a map no longer shown.
    SlotMapLegende(false);
    if (mEngine) {
        mEngine->ClearSegmentNames();
        mEngine->ResetAllDocumentMaps();
        mEngine->ResetDocumentMap(0);
        mEngine->ClearEngineFlag(EG3D_FLAG_MAPOVERLAY);
        mEngine->SetEngineFlag(EG3D_FLAG_TILEUPDATE, true);
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
        mEngine->SetRedrawCount(10);
    }
    if (mSceneDialog) {
        mSceneDialog->ForgetMapTableClick();
        mSceneDialog->SetProfileScaleEnabled(true);
        mSceneDialog->EnableLegende();
    }
    if (mNightDialog)
        mNightDialog->SetControlsEnabled(true);
}

QString CQGL_VeltmarZedore::ShownMapTitle(const QString &fallback) const
{
    if (mVeltmarMapsCtrl && mVeltmarMapsCtrl->isVisible()
        && !mVeltmarMapsCtrl->windowTitle().isEmpty())
        return mVeltmarMapsCtrl->windowTitle();
    return fallback;
}

void CQGL_VeltmarZedore::SlotSegListFailed(const QString &mapName, EReplyOutcome outcome)
{
    // The teacher knows the map by the title its control window shows, not by its file.
    const QString shown = ShownMapTitle(mapName);
    const std::shared_ptr<CMapInfoXml> before = mReplaceShownOnList ? mMapBeforeMenu : nullptr;
    mReplaceShownOnList = false;
    mMapBeforeMenu.reset();
    if (before && mVeltmarMapsCtrl) {
        // The map still shown gets its control window back.
        RememberShownMap(*before);
        if (mMapsXml)
            mMapsXml->mMapName = mMapsXml->mLegName = StripExtension(before->mKmzDatei);
        mVeltmarMapsCtrl->ShowPhase(!before->mVariants.empty());
        mVeltmarMapsCtrl->SetMapTitle(before.get());
    } else if (mVeltmarMapsCtrl && mVeltmarMapsCtrl->isVisible()) {
        // A control window over no map would pretend that the map is there.
        mVeltmarMapsCtrl->CloseDialog();
    }
    // "No answer" only where none came; an error page or a cut list names its own cause.
    const unsigned int cause = ReplyFailureText(outcome);
    QString text;
    if (cause == kTextServerUnreachable)
        text = QString::fromUtf8(GetText(kTextNoSegmentList)).arg(shown);
    else
        text = QString::fromUtf8(GetText(kTextMapNotLoadedBecause)).arg(shown) + QLatin1Char(' ')
            + QString::fromUtf8(GetText(cause));
    // On-screen messages are drawn from UTF-8.
    const QByteArray utf8 = text.toUtf8();
    ShowTimedMessage(utf8.constData(), 400);
    if (mEngine)
        mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::SlotVeltmarMapsClosed()
{
    SlotKartenAus();
}

void CQGL_VeltmarZedore::SlotMapControlDialog(CMapInfoXml *map)
{
    if (!mVeltmarMapsCtrl || !map) {
        std::puts("***** SlotMapControlDialog: no map control");
        return;
    }
    // The map on screen stays until the new one's segment list has come.
    if (!mReplaceShownOnList) {
        mMapBeforeMenu.reset();
        if (mEngine && mEngine->GetEngineFlag(EG3D_FLAG_MAPOVERLAY) && mVeltmarMapsCtrl->Map()
            && mVeltmarMapsCtrl->isVisible())
            mMapBeforeMenu = std::make_shared<CMapInfoXml>(*mVeltmarMapsCtrl->Map());
    }
    mReplaceShownOnList = true;
    RememberShownMap(*map);
    SlotMapLegende(false);
    mVeltmarMapsCtrl->ShowPhase(!map->mVariants.empty());
    mVeltmarMapsCtrl->SetMapTitle(map);
    if (mSceneDialog)
        mVeltmarMapsCtrl->ShowAt(mSceneDialog->RightTopPosition(10, 0));
    else
        mVeltmarMapsCtrl->ShowDraggable();
    // The menu's own fold: the dialogs' common one leaves its fold button unchecked, and the
    // menu button could not open it again.
    if (mWhiteboardMode == 1 && mSceneDialog)
        mSceneDialog->FoldMenu();
}

void CQGL_VeltmarZedore::SlotBundeslandDialog()
{
    if (!mBundeslandDialog) {
        mBundeslandDialog = new CQtBundeslandDialog(this);
        mBundeslandDialog->Init(mUserAtlascode, mAppMode != EAPPMODE_RUN);
        mBundeslandDialog->SetLanguage(mLanguage);
    }
    // Only the start waits for a choice; asked for from the running globe it may be cancelled.
    mBundeslandDialog->SetLocked(mAppMode != EAPPMODE_RUN);
    mBundeslandDialog->ShowDraggable();
}

void CQGL_VeltmarZedore::SlotGrundschulAtlasAuswahl()
{
    if (!mBundeslandDialog)
        return;
    const unsigned code = mBundeslandDialog->GetSelectedAtlasCode();
    mBundeslandDialog->CloseDialog();
    CG3D_Vars::SetVarInt("ATLASNUMMER", int(code));
    if (mAppMode == EAPPMODE_RUN) {
        if (mSceneDialog)
            mSceneDialog->ResetMapsActivated();
        mNetwork->mFileListReceived = false;
    } else {
        EnterPrimarySchoolRun();
    }
    mUserAtlascode = code;
    ShowMessageBoxText(QString::fromUtf8("Die Änderung der Atlasauswahl wird erst nach einem "
                                         "Neustart des Programms wirksam."));
}

// Overlay segments ----------------------------------------------------------------------

void CQGL_VeltmarZedore::SlotGetSeglist(const QString &kmz)
{
    mMapsXml->GetSeglist(mServerHost, kmz.toLatin1().toStdString(), true);
    if (mVeltmarMapsCtrl && mSceneDialog)
        mVeltmarMapsCtrl->ShowAt(mSceneDialog->RightTopPosition(10, 0));
}

void CQGL_VeltmarZedore::SlotSegListRead(QByteArray *data)
{
    const auto owned = own(data);
    if (mReplaceShownOnList) {
        // The menu's new map has come: the one shown before gives way now.
        mReplaceShownOnList = false;
        mMapBeforeMenu.reset();
        mEngine->ResetAllDocumentMaps();
        mEngine->ResetDocumentMap(0);
    }
    std::queue<std::string> names;
    if (data)
        mEngine->ParseSeglist(mMapsXml->mMapName, data->constData(), data->size(), names);
    mMapsXml->mMapSegDeque.clear();
    // Segments already in the package are draped at once; only the others are requested.
    std::queue<std::string> requests;
    mEngine->QueueMissingSegments(names, requests);
    for (; !requests.empty(); requests.pop())
        mMapsXml->mMapSegDeque.push_back(requests.front());
    mMapsXml->mDocMapActive = 1;
    mEngine->SetEngineFlag(EG3D_FLAG_MAPOVERLAY, true);
    mMapsXml->ForgetSegmentReplies();
    if (!mMapsXml->RequestNextSegment() && mSceneDialog)
        mSceneDialog->TestMapQueue();
}

void CQGL_VeltmarZedore::SlotMapSegmentRead(QByteArray *data, const std::string &segmentName)
{
    const auto owned = own(data);
    bool stored = true;
    if (data)
        mEngine->ParseMapSegment(data->constData(), data->size(), segmentName, &stored);
    // On a full disk the map is draped from memory: the teacher hears of it once, by the
    // map's title and the file that cannot grow, as the tiles tell it.
    if (!stored && !mMapNotStoredTold) {
        mMapNotStoredTold = true;
        const QString text = QString::fromUtf8(GetText(kTextMapNotStored))
                                 .arg(ShownMapTitle(QString::fromStdString(mMapsXml->mMapName)))
            + QLatin1Char(' ')
            + QString::fromUtf8(GetText(kTextFileNotWritten))
                  .arg(QString::fromStdString(mEngine->MapPackageDataPath()));
        ShowTimedMessage(text.toUtf8().constData(), 400);
    }
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    if (!mMapsXml->RequestNextSegment() && mSceneDialog)
        mSceneDialog->TestMapQueue();
}

void CQGL_VeltmarZedore::SlotSegInfoRead(QByteArray *data, SMapInfoFile info)
{
    const auto owned = own(data);
    if (data)
        mEngine->AddToSegInfo(info, data->constData(), data->size());
    // The main menu's queue of map-info requests comes with its atlas code.
}

// Server data ---------------------------------------------------------------------------

void CQGL_VeltmarZedore::SlotNetSegment(QByteArray *data, CSegment &segment)
{
    if (!data) {
        std::puts("***** SlotNetSegment: no data");
        return;
    }
    const auto owned = own(data);
    // A reply that cannot be read whole (empty, cut short, a page) rests the town queries as
    // a failed one does; what came of its towns is shown.
    const bool whole = mEngine->ProcessSegmentTowns(data->constData(), data->size(), segment);
    if (mNetworkOsm) {
        if (whole)
            mNetworkOsm->TownSegmentRead();
        else
            mNetworkOsm->TownSegmentUnusable();
    }
    // After a spoiled segment's probe the next one, or those its sound reply opened, are
    // queued at once.
    if (mEngine->mTownEngine.TakeProbeReply())
        mEngine->mSettleCount = 1;
    if (!mEngine->mTownEngine.IsSegmentLoaded(segment))
        return;
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
    mEngine->TownNetSegment();
}

void CQGL_VeltmarZedore::SlotNetFileData(QByteArray *data, std::string fileName, ENetDataType type)
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const auto owned = own(data);
    if (!data)
        return;
    switch (type) {
    case ENETDATA_FILELIST:
        mEngine->ProcessFileListData(fileName.c_str(), int(type), data->constData(), data->size());
        if (CQtWaitMessageDialog *wait = WaitDialog())
            wait->hide();
        mNetworkMaps->mFileListReceived = true;
        ParseActionDeq();
        break;
    case ENETDATA_LEGENDE: {
        const int size = mEngine->CheckFileMessage(data->constData(), data->size());
        if (size < 0) {
            ShowMessageBox("Legende konnte nicht empfangen werden");
            break;
        }
        if (mLegendeDialog) {
            QByteArray picture = data->right(size);
            const std::string path = mEngine->GetMapDataPath("legende.jpg");
            mLegendeDialog->LoadLegende(&picture, path.c_str());
        }
        break;
    }
    default:
        if (HandleSceneFileData(*data, int(type)) || HandleFlightFileData(data, int(type)))
            break;
        std::printf("***** SlotNetFileData: type %d not taken\n", int(type));
        break;
    }
}

void CQGL_VeltmarZedore::SlotMapFile(const SFileLoadInfo info)
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const auto owned = own(info.mData);
    if (info.mData) {
        const int index = mEngine->MapcacheSaveMessage(
            info.mFileName, info.mData->constData(), info.mData->size());
        if (index >= 0)
            mEngine->CreateDocumentPatch(index);
    }
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::SlotSetActDocument(int slot)
{
    mEngine->ResetDocumentMap(slot);
}

// Legend --------------------------------------------------------------------------------

void CQGL_VeltmarZedore::SlotMapLegende(bool show)
{
    if (!mLegendeDialog)
        return;
    if (!show) {
        mLegendeDialog->hide();
        return;
    }
    mMapsXml->GetLegende();
    const float ratio = GlobalDevicePixelRatio() > 0 ? GlobalDevicePixelRatio() : 1.0f;
    // In the desktop look no top strip is kept free of the globe any more; the legend still
    // opens the desktop panel's height lower, clear of the search line at the top left.
    const float strip = mWhiteboardMode == 1 ? GlobalPanelHeight() : 62 * ratio;
    mLegendeDialog->ShowLegendAt(int(8 * ratio), int(strip / ratio + 32));
    mLegendeDialog->setWindowTitle(
        QString::fromLatin1(mMapsXml->mMapName.c_str()) + QStringLiteral(" - Legende"));
}

void CQGL_VeltmarZedore::SlotLegendeRead(QByteArray *data)
{
    if (!data)
        return;
    const auto owned = own(data);
    if (IsJpegData(data->constData(), data->size()) && mLegendeDialog) {
        const std::string path = mEngine->GetMapDataPath("legende.jpg");
        mLegendeDialog->LoadLegende(data, path.c_str());
    } else {
        mEngine->WriteTempFile("Legende_Error.html", data->constData(), data->size());
        ShowMessageBox(mLanguage == ELANGUAGE_ENGLISH ? "Cannot load key"
                                                      : "Legende kann nicht geladen werden");
    }
    data->clear();
}

void CQGL_VeltmarZedore::SlotLegendeDialogClosed()
{
    if (mLegendeDialog)
        mLegendeDialog->hide();
}

void CQGL_VeltmarZedore::SlotClickLegendeButton(int buttonId, bool on)
{
    if (buttonId != 48) {
        mOwnLayerStates.erase(buttonId);
        mEngine->SetFlag(buttonId, on);
        GetOsmSegment();
    }
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::SlotSetLegendeTowns()
{
    if (mSceneDialog)
        mSceneDialog->SetLegendTowns();
}
