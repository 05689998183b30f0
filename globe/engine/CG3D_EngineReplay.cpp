/*
 * Records camera positions into a track, plays them back one by one, and steps through the replay
 * files of a folder. Recording and loading work on the same mReplayTrack. The file list has to be
 * filled by InitReplayFiles before a file can be chosen, and stepping wraps round at both ends and
 * loads the file it lands on.
 */
#include "engine/CG3D_Engine.h"

#include "util/CPaths.h"
#include "util/FileUtil.h"

int CG3D_Engine::RecordReplayStep()
{
    SReplayRecord record;
    record.mLatAngle = mLatAngle;
    record.mLonAngle = mLonAngle;
    record.mHeading = mHeading;
    record.mTilt = mTilt;
    record.mHeightKm = mHeightKm;
    return mReplayTrack.Append(record);
}

bool CG3D_Engine::PlayReplayStep(unsigned int *index)
{
    SReplayRecord record;
    unsigned int position = 0;
    // At the end of the track the camera and *index stay as they were.
    if (!mReplayTrack.Next(&record, &position))
        return false;
    mLatAngle = record.mLatAngle;
    mLonAngle = record.mLonAngle;
    mHeading = record.mHeading;
    mTilt = record.mTilt;
    if (index)
        *index = position;
    // The height goes through its setter, and last, so that the setter already finds the record's
    // angles in place.
    SetHeightKm(record.mHeightKm);
    return true;
}

bool CG3D_Engine::StartReplay()
{
    mReplayTrack.Rewind();
    return mReplayTrack.Size() > 0;
}

void CG3D_Engine::RewindReplay()
{
    mReplayTrack.Rewind();
}

void CG3D_Engine::ClearReplay()
{
    mReplayTrack.Clear();
}

void CG3D_Engine::SaveReplay(const char *path)
{
    mReplayTrack.Save(path);
}

int CG3D_Engine::LoadReplay(const char *path)
{
    return mReplayTrack.Load(path);
}

void EndReplayRecording() { }

void CG3D_Engine::InitReplayFiles(const char *folder)
{
    mReplayFolder = folder ? folder : "";
    ListFilesBySuffix(mReplayFolder, "*.g3dreplay", &mReplayFiles);
    mReplayIndex = 0;
}

// On an empty list *path receives a message instead of a path, so the result must be checked
// before it is used.
bool CG3D_Engine::NextReplayFile(std::string *path)
{
    if (mReplayFiles.empty()) {
        *path = "No Replayfile found";
        return false;
    }
    // With three files, index 2 goes to 3 and wraps to 0.
    ++mReplayIndex;
    if (mReplayIndex < 0 || size_t(mReplayIndex) >= mReplayFiles.size())
        mReplayIndex = 0;
    *path = mReplayFolder + kPathSeparator + mReplayFiles[size_t(mReplayIndex)];
    LoadReplay(path->c_str());
    return true;
}

bool CG3D_Engine::PreviousReplayFile(std::string *path)
{
    if (mReplayFiles.empty()) {
        *path = "No Replayfile found";
        return false;
    }
    // Index 0 goes to -1 and wraps to the last file.
    --mReplayIndex;
    if (mReplayIndex < 0 || size_t(mReplayIndex) >= mReplayFiles.size())
        mReplayIndex = int(mReplayFiles.size()) - 1;
    *path = mReplayFolder + kPathSeparator + mReplayFiles[size_t(mReplayIndex)];
    LoadReplay(path->c_str());
    return true;
}

// An index out of range returns 0 and changes nothing. Otherwise the index is kept, so next and
// previous go on from this file.
int CG3D_Engine::LoadReplayFileByIndex(int index)
{
    if (index < 0 || size_t(index) >= mReplayFiles.size())
        return 0;
    mReplayIndex = index;
    LoadReplay((mReplayFolder + kPathSeparator + mReplayFiles[size_t(index)]).c_str());
    return 1;
}
