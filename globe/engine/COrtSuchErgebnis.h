// Answer of a town search: a copy of the server message and one record per town found,
// ordered by ranking (population), largest first, with a cursor for listing.
#pragma once

#include <vector>

struct SOrt;

class COrtSuchErgebnis
{
public:
    COrtSuchErgebnis() = default;
    ~COrtSuchErgebnis();
    COrtSuchErgebnis(const COrtSuchErgebnis &) = delete;
    COrtSuchErgebnis &operator=(const COrtSuchErgebnis &) = delete;

    // Clears, then keeps a copy of the message and returns it for the decoder to read.
    unsigned char *SetData(const void *message, int size);
    // Takes ownership of a record (and its name, allocated with new[]).
    void Append(SOrt *record);
    void Sort();
    SOrt *GetFirst();
    SOrt *GetNext();
    // Null for an index outside 0 .. count - 1.
    SOrt *GetAt(int index) const;
    int GetCount() const { return int(mRecords.size()); }
    void Clear();

    static bool CompareTowns(const SOrt *a, const SOrt *b);

    std::vector<SOrt *> mRecords;
    unsigned char *mData = nullptr;
    int mDataSize = 0;
    int mCursor = 0;
    // Every record the message's count names was read: a halved answer lists only some.
    bool mWhole = false;
};
