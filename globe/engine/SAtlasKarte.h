#pragma once
// Reference to one atlas map as scenes, the hand-off file and map codes carry it.

#include <cstdint>

struct SAtlasKarte
{
    int32_t mAtlas = 0; // atlas number
    int32_t mTeil = 0; // regional part
    int32_t mSeite = 0; // page
    int32_t mKarte = 0; // map number on the page
    int32_t mZeit = 0; // time slice
};
