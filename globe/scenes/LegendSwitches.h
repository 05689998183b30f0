// What switching a legend number does besides its engine flag: the label categories it shows
// or hides, the street-map overlay bit it sets, and whether it asks for a redraw. Legend
// numbers are shared by the in-GL interface, the main menu's legend buttons and scenes.
#pragma once

// Legend numbers with an effect of their own.
enum ELegendNumber { ELEGEND_PHYSICAL = 33, ELEGEND_SATELLITE = 34, ELEGEND_NONE = 48 };

struct SLegendSwitch
{
    int mNumber;
    int mOverlayBits; // layers of the street-map tiles (EOSMLAYER_ bits), 0 for none
    bool mRedraw; // engine flag 2 after the switch
    int mCategoryCount;
    int mCategories[8];
};

// The row of a legend number, or null for numbers that only switch their engine flag.
const SLegendSwitch *FindLegendSwitch(int number);
