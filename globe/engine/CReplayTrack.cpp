/*
 * Holds a list of view records with a play position and moves the list to and from disk as a raw
 * memory image. Append adds at the end and leaves the position alone, so playback through Next
 * goes on where it stood. Save and Load share one layout, the count followed directly by the
 * records.
 */
#include "engine/CReplayTrack.h"

#include "util/AtomicFile.h"
#include "util/CFileIO.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>

// The file holds the records exactly as they lie in memory on a little-endian machine.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "replay files are written from memory");

int CReplayTrack::Append(const SReplayRecord &record)
{
    mRecords.push_back(record);
    return int(mRecords.size());
}

bool CReplayTrack::Next(SReplayRecord *record, unsigned int *index)
{
    // The position is a public field, so both ends are checked before it becomes an index.
    if (mPosition < 0 || size_t(mPosition) >= mRecords.size())
        return false;
    *record = mRecords[size_t(mPosition)];
    if (index)
        *index = unsigned(mPosition);
    ++mPosition;
    return true;
}

void CReplayTrack::Clear()
{
    mRecords.clear();
    mPosition = 0;
}

bool CReplayTrack::Save(const char *path) const
{
    const int32_t count = int32_t(mRecords.size());
    QByteArray bytes(reinterpret_cast<const char *>(&count), 4);
    if (count > 0) {
        bytes.append(reinterpret_cast<const char *>(mRecords.data()),
            int(sizeof(SReplayRecord) * mRecords.size()));
    }
    // An empty track still writes its four count bytes.
    return WriteFileAtomically(path, bytes.constData(), bytes.size());
}

int CReplayTrack::Load(const char *path)
{
    CFileIO file;
    if (!path || !file.OpenFileRead(path, std::ios_base::binary))
        return 0;
    mRecords.clear();
    const long long size = GetFileSize(path);
    int32_t count = 0;
    if (size >= 4 && file.ReadBytes(&count, 4) && count > 0) {
        // A damaged count must not make us read or allocate beyond what the file holds.
        const long long available = (size - 4) / static_cast<long long>(sizeof(SReplayRecord));
        // A file of 100 bytes has room for (100 - 4) / 40 = 2 whole records, so a count of 5 is
        // cut to 2.
        const long long n = count < available ? count : available;
        for (long long i = 0; i < n; ++i) {
            SReplayRecord record;
            if (!file.ReadBytes(&record, int(sizeof record)))
                break;
            mRecords.push_back(record);
        }
    }
    file.CloseFile();
    return 0;
}
