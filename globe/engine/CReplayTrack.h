// The replay track: view states recorded one per step and played back one per frame, saved
// as ".g3dreplay" files (a signed 32-bit count, then that many 40-byte records).
#pragma once

#include <cstddef>
#include <vector>

// Five little-endian doubles, the same in memory and in the file.
struct SReplayRecord
{
    double mLatAngle = 0;
    double mLonAngle = 0;
    double mHeading = 0;
    double mTilt = 0;
    double mHeightKm = 0;
};

static_assert(sizeof(SReplayRecord) == 40, "replay records are 40 bytes in the file");

class CReplayTrack
{
public:
    // Appends a record; returns the new number of records.
    int Append(const SReplayRecord &record);
    // Copies the record at the play position and advances; false at the end.
    bool Next(SReplayRecord *record, unsigned int *index);
    void Rewind() { mPosition = 0; }
    void Clear();
    // Writes count and records; false when the file cannot be written. The old file stays
    // until the new one is complete.
    bool Save(const char *path) const;
    // Replaces the records by those of the file; a file that cannot be opened keeps the track.
    // Counts beyond what the file holds are not trusted: only whole records are taken.
    int Load(const char *path);

    int Size() const { return int(mRecords.size()); }
    const SReplayRecord &At(int i) const { return mRecords[size_t(i)]; }

    int mPosition = 0;
    std::vector<SReplayRecord> mRecords;
};
