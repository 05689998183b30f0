// Scene slots of the main widget: listing, saving, activating, deleting and switching off
// scenes, on the scene server (personal online accounts) or in the local scene folder (every
// other account mode), and the scene replies of the file service.
#include "app/CQGL_VeltmarZedore.h"

#include "dialogs/base/CQtLegendeDialog.h"
#include "dialogs/base/CQtVeltmarMapsControl.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/SAtlasKarte.h"
#include "glui/CQGL_TPX_Interface.h"
#include "scenes/CTPXSzene.h"
#include "server/CQGL_TPX_Network.h"
#include "server/ReplyOutcome.h"
#include "server/ServerMessage.h"
#include "util/AtomicFile.h"
#include "util/CFileIO.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"
#include "util/TraceHooks.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QString>

#include <map>
#include <memory>
#include <set>

namespace {

// Owner of the publisher's shared scenes on the scene server.
const char kPublisherOwner[] = "veltmar_v3_normal";
const char kSceneSaveReply[] = "szenespeichernmsg.txt";
const unsigned int kTraceScenes = 0x1;

// Page code of a catalogue map: bit 30 for regional part 1, page in bits 16..27, map in 8..15.
int pageCodeOf(const CMapInfoXml &map)
{
    unsigned code = (unsigned(map.mSeite) & 0xFFFu) << 16 | (unsigned(map.mAbbildung) & 0xFFu) << 8;
    if (map.mRegionalteil == 1)
        code |= 1u << 30;
    return int(code);
}

int atlasCodeFromKmz(const std::string &kmz, int fallback)
{
    const size_t cut = kmz.find('_');
    if (cut == std::string::npos || cut == 0)
        return fallback;
    return std::atoi(kmz.substr(0, cut).c_str());
}

// Runs failed with the text table's sentence for the cause once a scene request has failed
// (or none could be started); after the reply is done with, as a message box waits for the
// teacher.
template <class Failed> void whenFailed(QObject *context, QNetworkReply *reply, Failed failed)
{
    auto later = [context, failed](unsigned int text) {
        QMetaObject::invokeMethod(
            context, [failed, text] { failed(text); }, Qt::QueuedConnection);
    };
    if (!reply) {
        later(kTextServerUnreachable);
        return;
    }
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, later] {
        const EReplyOutcome outcome = ClassifyReply(reply);
        if (outcome != EREPLY_ANSWERED)
            later(ReplyFailureText(outcome));
    });
}

// Text table: "Szene geloescht" and the server's refusal.
const unsigned int kTextSceneDeleted = 3043;
const unsigned int kTextSceneNotDeleted = 3044;
// 'Die Szene "%1" wurde nicht gespeichert.' and the refusal as its cause.
const unsigned int kTextSceneNotSaved = 3063;
const unsigned int kTextSaveRefused = 3064;
// "Die Szenendatei konnte nicht geschrieben werden; vielleicht ist die Festplatte voll."
const unsigned int kTextSceneFileNotWritten = 3081;
// "Die Liste der eigenen Szenen (%1) konnte nicht gelesen werden. ..." and where it is kept.
const unsigned int kTextSceneListUnreadable = 3083;

void showText(unsigned int text)
{
    ShowMessageBoxText(QString::fromUtf8(GetText(text)));
}

// The scene service answers what it does not do with an error line in place of the list.
bool refusesSave(const QByteArray &reply)
{
    return reply.trimmed().startsWith("ERROR");
}

} // namespace

void CQGL_VeltmarZedore::RememberShownMap(const CMapInfoXml &map)
{
    mShownMapValid = true;
    mShownMapAtlas = atlasCodeFromKmz(map.mKmzDatei, int(kDefaultAtlasCode));
    mShownMapPageCode = pageCodeOf(map);
}

bool CQGL_VeltmarZedore::ScenesOnServer() const
{
    return mLocalSceneMode == 0;
}

void CQGL_VeltmarZedore::RequestSceneList(const char *owner, int listKind)
{
    if (!mNetwork)
        return;
    QNetworkReply *reply
        = mNetwork->ReceiveSzeneList(owner, listKind == ENETDATA_SZENELIST_VELTMAR);
    // The client passes on answers only: a list that fails would leave the table empty without
    // a word.
    whenFailed(this, reply, [this, listKind](unsigned int text) {
        CQtTabDialog *menu = MainMenu();
        if (menu && listKind == mSceneListAsked)
            menu->ShowSceneListFailed(listKind, text);
    });
}

void CQGL_VeltmarZedore::SlotVeltmarSzenen()
{
    mSceneListAsked = ENETDATA_SZENELIST_VELTMAR;
    RequestSceneList(kPublisherOwner, ENETDATA_SZENELIST_VELTMAR);
}

void CQGL_VeltmarZedore::SlotEigeneSzenen()
{
    mSceneListAsked = ENETDATA_SZENELIST_USER;
    if (ScenesOnServer()) {
        RequestSceneList(mUserAccountName.c_str(), ENETDATA_SZENELIST_USER);
        return;
    }
    mEngine->FillUserSzeneListLokal();
    if (CQtTabDialog *menu = MainMenu())
        menu->FillSceneTable(ENETDATA_SZENELIST_USER);
    // An empty table would pass for no scenes, while their files are still on disk.
    const CG3D_LocalScene *store = mEngine->mSzenenLokal.get();
    if (store && store->ListUnreadable())
        ShowMessageBoxText(QString::fromUtf8(GetText(kTextSceneListUnreadable))
                               .arg(QFile::decodeName(store->ListPath().c_str()),
                                   QFile::decodeName(store->KeptListPath().c_str())));
}

void CQGL_VeltmarZedore::SlotSzeneSpeichern(QString name)
{
    // The menu shows the own scenes with the save.
    mSceneListAsked = ENETDATA_SZENELIST_USER;
    SDocSzene doc;
    if (mShownMapValid) {
        doc.mAtlas = mShownMapAtlas;
        doc.mPageCode = mShownMapPageCode;
        doc.mTransparency = mEngine->GetDocMapOpacity();
    }
    std::map<int, bool> legend;
    if (mInterface) {
        std::set<int> active;
        mInterface->CollectActiveFlags(active);
        for (int id : active)
            legend[id] = true;
    }
    // Documents hold Latin-1; the account name comes from the login as UTF-8.
    const std::string owner = QString::fromUtf8(mUserAccountName.c_str()).toLatin1().toStdString();
    const std::string path
        = mEngine->CreateSceneXmlFile(name.toLatin1().toStdString(), owner, &doc, &legend);
    if (path.empty()) {
        // Nothing goes out or is stored: the file in the folder is an earlier scene.
        mSceneSaving = name;
        SceneSaveFailed(kTextSceneFileNotWritten);
        return;
    }
    int length = 0;
    std::unique_ptr<char[]> bytes(ReadFileToBuffer(path, &length));
    if (!bytes) {
        ShowMessageBox(("Szenedatei nicht gelesen:" + path).c_str());
    } else if (ScenesOnServer()) {
        if (mNetwork) {
            // The own list follows the post's answer: asked for now, it could be read before
            // the scene is stored and arrive last, without it.
            // The client passes on answers only: a failed post would lose the scene without a
            // word.
            mSceneSaving = name;
            whenFailed(this, mNetwork->PostSzeneData(bytes.get(), length),
                [this](unsigned int text) { SceneSaveFailed(text); });
            return;
        }
    } else {
        mEngine->SaveSzeneLokal(name.toUtf8().toStdString(), bytes.get(), length);
    }
    SlotEigeneSzenen();
}

void CQGL_VeltmarZedore::SceneSaveFailed(unsigned int causeText)
{
    // The view and the typed name stay as they were: a second click saves the scene. A
    // server that answered says that the scene was not saved, and why.
    if (causeText == kTextServerUnreachable)
        showText(causeText);
    else
        ShowMessageBoxText(QString::fromUtf8(GetText(kTextSceneNotSaved)).arg(mSceneSaving)
            + QLatin1Char(' ') + QString::fromUtf8(GetText(causeText)));
    // The save has put the radios on the own scenes; the table still shows the list before.
    if (mSceneListAsked == ENETDATA_SZENELIST_USER)
        SlotEigeneSzenen();
}

void CQGL_VeltmarZedore::TellIfFailed(QNetworkReply *reply)
{
    whenFailed(this, reply, showText);
}

void CQGL_VeltmarZedore::SlotSzeneAktivieren(std::string name, ESzeneType type)
{
    // A click that cannot reach the server says so instead of doing nothing.
    if (type == ESZENE_USER) {
        if (ScenesOnServer()) {
            if (mNetwork)
                TellIfFailed(mNetwork->ReceiveSzeneXml(mUserAccountName.c_str(), name.c_str()));
        } else {
            ActivateSzeneDataLokal(name);
        }
    } else if (type == ESZENE_VELTMAR) {
        if (mNetwork)
            TellIfFailed(mNetwork->ReceiveSzeneXml(kPublisherOwner, name.c_str()));
    }
}

void CQGL_VeltmarZedore::SlotSzeneLoeschen(std::string name)
{
    if (ScenesOnServer()) {
        mSceneDeleting = name;
        if (mNetwork)
            TellIfFailed(mNetwork->DeleteSzene(mUserAccountName.c_str(), name.c_str()));
        return;
    }
    mEngine->DeleteSzeneLokal(name);
    SlotEigeneSzenen();
}

void CQGL_VeltmarZedore::SlotSzeneAus()
{
    SlotKartenAus();
    mEngine->RemoveSceneSymbols();
    mEngine->RemoveSzeneDrawings();
    mEngine->ClearUserLabels();
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::ActivateSzeneData(const QByteArray &data)
{
    ApplyScene(data.constData(), data.size(), ETOOLDELETE_SYMBOLS);
}

void CQGL_VeltmarZedore::ActivateSzeneDataLokal(const std::string &name)
{
    // A local file missing or cut short leaves the map and the drawings on the globe.
    SDocSzene doc;
    std::map<int, bool> legend;
    const bool applied = mEngine->ActivateSzeneLokal(name, &doc, &legend, [this] {
        ClearForScene(ETOOLDELETE_LINES | ETOOLDELETE_LABELS | ETOOLDELETE_SYMBOLS
            | ETOOLDELETE_MEASURE | ETOOLDELETE_FLYPATH | ETOOLDELETE_SELECTED);
    });
    if (!applied) {
        showText(kTextSceneNotLoaded);
        return;
    }
    FinishScene(doc, legend);
}

void CQGL_VeltmarZedore::ApplyScene(const char *data, int length, unsigned int toolGroups)
{
    // Bytes that are no whole scene (the scene gone from the server, a portal's page) leave
    // the map and the drawings on the globe.
    if (!CTPXSzene::HoldsDocument(data, length)) {
        showText(kTextSceneNotLoaded);
        return;
    }
    ClearForScene(toolGroups);
    SDocSzene doc;
    std::map<int, bool> legend;
    mEngine->ActivateSzene(data, length, &doc, &legend);
    FinishScene(doc, legend);
}

void CQGL_VeltmarZedore::ClearForScene(unsigned int toolGroups)
{
    mEngine->ToolDelete(toolGroups, 0);
    SlotKartenAus();
}

void CQGL_VeltmarZedore::FinishScene(const SDocSzene &doc, const std::map<int, bool> &legend)
{
    SwitchLegendButtons(legend);
    ActivateDocScene(doc);
}

void CQGL_VeltmarZedore::SwitchLegendButtons(const std::map<int, bool> &states)
{
    if (mOwnLandscape < 0)
        mOwnLandscape = mEngine->mLandscape;
    for (const auto &s : states) {
        if (!mEngine->GetMapName(s.first))
            continue;
        // Only the first scene finds the teacher's own state.
        mOwnLayerStates.insert({s.first, mEngine->GetEngineFlag(s.first)});
        mEngine->SetFlag(s.first, s.second);
    }
    if (mSceneDialog)
        mSceneDialog->ApplyLegendStates(states);
}

void CQGL_VeltmarZedore::ActivateDocScene(const SDocSzene &doc)
{
    if (doc.mValid) {
        SAtlasKarte karte;
        const unsigned code = unsigned(doc.mPageCode);
        karte.mAtlas = doc.mAtlas;
        karte.mTeil = (code & (1u << 30)) ? 0 : 1;
        karte.mSeite = int((code >> 16) & 0xFFFu);
        karte.mKarte = int((code >> 8) & 0xFFu);
        karte.mZeit = 0;
        SlotLoadKarteExtern(&karte);
    } else if (CQtVeltmarMapsControl *control = MapsControl()) {
        control->hide();
    }
    if (mInterface) {
        mInterface->ShowPosition(mEngine);
        // The compass and the zoom and tilt sliders show the scene's camera at once: otherwise
        // they would tell the old view until the first move.
        mInterface->UpdateZoomSlider();
        mInterface->SetRingAngle(float(-mEngine->mHeading));
        mInterface->SetTiltSlider(float(mEngine->mTilt));
    }
}

bool CQGL_VeltmarZedore::HandleSceneFileData(const QByteArray &data, int type)
{
    CQtTabDialog *menu = MainMenu();
    switch (type) {
    case ENETDATA_SZENELIST_VELTMAR:
    case ENETDATA_SZENELIST_USER:
        // A cut list is not shown as if whole: the one in hand stays, and the teacher is told.
        if (!mEngine->ParseSzeneList(type, data.constData(), data.size()))
            showText(kTextReplyUnreadable);
        // A list that comes after the teacher chose the other one is not shown over it.
        if (menu && type == mSceneListAsked)
            menu->FillSceneTable(type);
        return true;
    case ENETDATA_SZENE: ActivateSzeneData(data); return true;
    case ENETDATA_SZENE_SAVE: {
        // Kept for a look at what the server said, in the user's temp folder.
        const std::string path = mEngine->mPaths.mTemp + kPathSeparator + kSceneSaveReply;
        WriteFileAtomically(path.c_str(), data.constData(), data.size());
        // A refusal is no list: the scene was not stored, which the teacher is told.
        if (refusesSave(data)) {
            SceneSaveFailed(kTextSaveRefused);
            return true;
        }
        // An empty or cut answer tells nothing of the scene: it is taken as not stored.
        if (!mEngine->ParseSzeneList(ENETDATA_SZENELIST_USER, data.constData(), data.size())) {
            SceneSaveFailed(kTextReplyUnreadable);
            return true;
        }
        if (mSceneListAsked == ENETDATA_SZENELIST_USER) {
            if (menu)
                menu->FillSceneTable(ENETDATA_SZENELIST_USER);
            RequestSceneList(mUserAccountName.c_str(), ENETDATA_SZENELIST_USER);
        }
        return true;
    }
    case ENETDATA_SZENE_DELETE:
        // The server answers a deletion with the owner's list: only a list without the scene
        // shows that it is gone; an error line or a cut list is a refusal. Only the refusal
        // is a warning.
        if (CG3D_Engine::SceneListLacks(data.constData(), data.size(), mSceneDeleting))
            ShowInfoText(QString::fromUtf8(GetText(kTextSceneDeleted)));
        else
            ShowMessageBoxText(QString::fromUtf8(GetText(kTextSceneNotDeleted)));
        if (mSceneListAsked == ENETDATA_SZENELIST_USER)
            RequestSceneList(mUserAccountName.c_str(), ENETDATA_SZENELIST_USER);
        return true;
    case ENETDATA_FLIGHTLIST_SAVE:
        // A diagnostic line for the trace, nothing on the program's output.
        LogText("SlotNetFileData: flight list saved", kTraceScenes);
        return true;
    default: return false;
    }
}
