// The street-map tiles of the main widget: the tile pass, the pacing of the requests (one per
// tick, at most 8 unanswered) and the replies.
#include "app/CQGL_VeltmarZedore.h"

#include "engine/CG3D_Engine.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "server/CQGL_TPX_Network.h"
#include "server/OsmTiles.h"
#include "util/TextTable.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace {

QMutex gOsmMutex;

} // namespace

int CQGL_VeltmarZedore::GetOsmLevel() const
{
    if (!mEngine)
        return 3;
    return OsmLevelFor(mEngine->mHeightKm, mEngine->mFrontLati, mEngine->GetOsmMode());
}

void CQGL_VeltmarZedore::GetOsmSegment()
{
    QMutexLocker lock(&gOsmMutex);
    mOsmQueue.StartPass();
    mEngine->SetEngineFlag(EG3D_FLAG_STREETMAP, true);
    mEngine->CalcCenterPosition(nullptr);
    const int z = GetOsmLevel();
    SetOsmClipRange(z);
    // Overlay layers wait while a map overlay segment is being downloaded.
    const bool busy = mMapsXml && mMapsXml->IsSegmentLoading();
    mEngine->CollectOsmTiles(mEngine->GetOsmMode(), z, mEngine->mFrontLong, mEngine->mFrontLati,
        mOsmQueue.Requests(), busy);
    // A tile still on its way is not asked for a second time.
    if (mNetworkOsm) {
        std::deque<SOsmTile> &queued = mOsmQueue.Requests();
        queued.erase(std::remove_if(queued.begin(), queued.end(),
                         [this](const SOsmTile &t) { return mNetworkOsm->IsOsmTileRequested(t); }),
            queued.end());
    }
    UpdateVisibleOsmPositions(z, mEngine->mFrontLong, mEngine->mFrontLati, mEngine->mTilt);
    mEngine->StartTileLoadBar(float(mOsmQueue.Requests().size()));
    // Towns of newly visible positions are queued for request; those already held are drawn.
    mEngine->mTownEngine.NewVisibleSegmentsOsm(VisibleOsmTileQueue(), z);
    mEngine->mTownEngine.UpdateVisibleSegmentsOsm(VisibleOsmTileQueue());
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::ProcessOsmRequestDeque()
{
    COsmRequestQueue::SHooks hooks;
    hooks.mSend = [this](const SOsmTile &tile) {
        if (!mNetworkOsm)
            return;
        // No tile server yet: the tile waits for a pass after the version reply.
        if (!mNetworkOsm->Connected()) {
            mOsmQueue.Answered();
            return;
        }
        if (!mEngine->OsmTileMayGo(tile)) {
            // Its kind failed since the tile was queued.
            mOsmQueue.Answered();
            return;
        }
        mNetworkOsm->RequestOsmTile(tile);
    };
    hooks.mReleaseSlots = [this]() { mEngine->ReleaseOsmSlots(); };
    hooks.mRetrigger = [this]() {
        if (mEngine->mSettleCount == 0) {
            mTileRecheck = true;
            ViewSignature(mRecheckView);
        }
        mEngine->mSettleCount = 1;
    };
    mOsmQueue.Tick(hooks);
}

void CQGL_VeltmarZedore::ViewSignature(double out[5]) const
{
    out[0] = mEngine->mLonAngle;
    out[1] = mEngine->mLatAngle;
    out[2] = mEngine->mHeading;
    out[3] = mEngine->mTilt;
    out[4] = mEngine->mHeightKm;
}

void CQGL_VeltmarZedore::SlotOsmTileReceived(
    QByteArray *data, const SOsmTile &tile, EContentType type, int)
{
    mOsmQueue.Answered();
    if ((tile.mKind == ETILE_AERIAL || tile.mKind == ETILE_RELIEF)
        && tile.mKind != mEngine->GetOsmMode())
        return;
    makeCurrent();
    QMutexLocker lock(&gOsmMutex);
    // The server answers again: the tiles that waited for it are asked at the next tick.
    if (mEngine->OsmTilesPausing(tile.mKind))
        mEngine->mSettleCount = 1;
    const bool stored = data ? mEngine->SetOsmTile(data->constData(), data->size(), tile, type)
                             : mEngine->SetEmptyOsmTile(tile);
    // After a dropped tile's probe the next one, or those its sound reply opened, go at once.
    if (mEngine->TakeOsmProbeReply())
        mEngine->mSettleCount = 1;
    // The tiles go on being shown from memory: the teacher hears of the full disk once.
    if (!stored && !mOsmCacheFullTold) {
        mOsmCacheFullTold = true;
        TellFileNotWritten(mEngine->OsmCacheDataPath());
    }
}

void CQGL_VeltmarZedore::SlotOsmTileFailed(const SOsmTile &tile)
{
    // The tiles of its kind still queued rest with it; the others go on.
    mOsmQueue.Answered();
    // Said once while the tile server fails, again only after it answered in between.
    if (mNetworkOsm && mNetworkOsm->TakeTileOutageBegan())
        ShowTimedMessage(GetText(kTextTilesFailing), 400);
    QMutexLocker lock(&gOsmMutex);
    mEngine->OsmTileFailed(tile);
    std::deque<SOsmTile> &queued = mOsmQueue.Requests();
    queued.erase(std::remove_if(queued.begin(), queued.end(),
                     [&tile](const SOsmTile &t) { return t.mKind == tile.mKind; }),
        queued.end());
}

void CQGL_VeltmarZedore::SlotOsmTransparenz(int value)
{
    mEngine->SetOsmTransparency(value);
}

void CQGL_VeltmarZedore::SlotSetOsmMode(bool on)
{
    mEngine->SetEngineFlag(EG3D_FLAG_STREETMAP, on);
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQGL_VeltmarZedore::SlotSetOsmServer(int server)
{
    mEngine->SetOsmServer(server);
}
