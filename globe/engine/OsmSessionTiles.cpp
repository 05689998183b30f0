/*
 * Stores this session's tile answers by kind, zoom and place, and decides from failures and sound
 * replies when a kind may be asked. Drop and Keep both store through put, which holds the byte
 * total and the age order in step with the map. Spoiled, Failed and Answered drive the pause of a
 * kind, and mOutages remembers a failed probe until a sound answer comes.
 */
#include "engine/OsmSessionTiles.h"

void COsmSessionTiles::Drop(const SOsmTile &tile)
{
    SOsmSessionTile answer;
    answer.mDropped = true;
    put(tile, std::move(answer));
    mSpoiled.Spoiled(tile.mKind, keyOf(tile));
}

void COsmSessionTiles::Spoiled(const SOsmTile &tile)
{
    // A few bad tiles among sound ones leave the others going.
    if (++mSpoiledRun[tile.mKind] < kSpoiledRun) {
        // The first two spoiled replies in a row end here; the third goes on to the pause logic.
        Drop(tile);
        return;
    }
    const auto pause = mPauses.find(tile.mKind);
    if (pause == mPauses.end() || !pause->second.Pausing()) {
        // Holds must be asked before the Drop below hands this key to mSpoiled.
        if (!mSpoiled.Holds(keyOf(tile)))
            Failed(tile.mKind);
    } else if (pause->second.Probing()) {
        // The ask after the pause came spoiled too. The replies to those asked before the
        // pause leave it as it is.
        Failed(tile.mKind);
    }
    Drop(tile);
}

void COsmSessionTiles::Keep(const SOsmTile &tile, const char *data, int size)
{
    SOsmSessionTile answer;
    // Without data the entry stays empty but is not marked as dropped.
    if (data && size > 0)
        answer.mBytes.assign(data, size_t(size));
    put(tile, std::move(answer));
}

const SOsmSessionTile *COsmSessionTiles::Find(const SOsmTile &tile) const
{
    const auto found = mTiles.find(keyOf(tile));
    return found == mTiles.end() ? nullptr : &found->second;
}

void COsmSessionTiles::put(const SOsmTile &tile, SOsmSessionTile answer)
{
    const Key key = keyOf(tile);
    auto found = mTiles.find(key);
    if (found != mTiles.end()) {
        mBytes -= found->second.mBytes.size();
        // A replaced answer keeps its old place in mOrder, so each key is queued just once.
        found->second = std::move(answer);
    } else {
        found = mTiles.emplace(key, std::move(answer)).first;
        mOrder.push_back(key);
    }
    mBytes += found->second.mBytes.size();
    // The last remaining entry stays even if it alone exceeds the limit.
    while (mBytes > kByteLimit && mOrder.size() > 1) {
        const auto oldest = mTiles.find(mOrder.front());
        mOrder.pop_front();
        mBytes -= oldest->second.mBytes.size();
        mTiles.erase(oldest);
    }
}

bool COsmSessionTiles::Pausing(int kind) const
{
    const auto found = mPauses.find(kind);
    return found != mPauses.end() && found->second.Pausing();
}

bool COsmSessionTiles::MayAsk(int kind) const
{
    const auto found = mPauses.find(kind);
    return found == mPauses.end() || found->second.MayAsk();
}

void COsmSessionTiles::Failed(int kind)
{
    CRetryPause &pause = mPauses[kind];
    // Read the probing state before Failed changes it.
    if (pause.Probing())
        mOutages.insert(kind);
    pause.Failed();
}

void COsmSessionTiles::Answered(int kind)
{
    mPauses.erase(kind);
    mSpoiledRun.erase(kind);
    if (mOutages.erase(kind))
        mSpoiled.Healed(kind);
}
