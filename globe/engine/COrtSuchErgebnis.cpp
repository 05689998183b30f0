/*
 * Holds one search answer and owns all its memory. SetData drops the previous answer and keeps the
 * new message, Append adds records, Sort ranks them, then GetFirst and GetNext walk them through
 * one shared cursor.
 */
#include "engine/COrtSuchErgebnis.h"

#include "server/SOrt.h"

#include <algorithm>
#include <cstring>

COrtSuchErgebnis::~COrtSuchErgebnis()
{
    Clear();
}

unsigned char *COrtSuchErgebnis::SetData(const void *message, int size)
{
    Clear();
    const int n = size > 0 ? size : 0;
    mData = new unsigned char[size_t(n) + 1];
    if (n > 0 && message)
        std::memcpy(mData, message, size_t(n));
    mDataSize = message ? n : 0;
    return mData;
}

void COrtSuchErgebnis::Append(SOrt *record)
{
    if (record)
        mRecords.push_back(record);
}

bool COrtSuchErgebnis::CompareTowns(const SOrt *a, const SOrt *b)
{
    // Strictly greater, as std::sort demands; towns of equal population end up in no fixed order.
    return a->mPopulation > b->mPopulation;
}

void COrtSuchErgebnis::Sort()
{
    std::sort(mRecords.begin(), mRecords.end(), &COrtSuchErgebnis::CompareTowns);
}

SOrt *COrtSuchErgebnis::GetFirst()
{
    mCursor = 0;
    if (mRecords.empty())
        return nullptr;
    // Index 0 goes out here, so the following GetNext hands out index 1.
    mCursor = 1;
    return mRecords.front();
}

SOrt *COrtSuchErgebnis::GetNext()
{
    if (mCursor < 0 || mCursor >= int(mRecords.size()))
        return nullptr;
    return mRecords[size_t(mCursor++)];
}

SOrt *COrtSuchErgebnis::GetAt(int index) const
{
    // The dialog maps a table row to a record; a stale row must not read past the list.
    if (index < 0 || index >= int(mRecords.size()))
        return nullptr;
    return mRecords[size_t(index)];
}

void COrtSuchErgebnis::Clear()
{
    for (SOrt *record : mRecords) {
        // The name goes first, since its pointer lives in the record.
        delete[] record->mName;
        delete record;
    }
    mRecords.clear();
    delete[] mData;
    mData = nullptr;
    mDataSize = 0;
    mWhole = false;
}
