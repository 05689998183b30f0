// Town record of the data server's town and town-search messages: 32 bytes as on the wire,
// and in memory a pointer to the zero-terminated name that the holder owns.
#pragma once

#include <cstdint>

struct SOrt
{
    int32_t mReserved = 0;
    float mLongitude = 0;
    float mLatitude = 0;
    float mHeight = 0; // metres
    uint32_t mPopulation = 0; // also the ranking of a search result
    int32_t mNameLength = 0;
    int32_t mTownId = 0;
    char mCountry[2] = {0, 0};
    int8_t mFlags = 0;
    uint8_t mUnused = 0;
    char *mName = nullptr; // new[]; owned by the result list holding the record

    static const int kWireSize = 32;
};
