#include "scenes/LegendSwitches.h"

#include "server/SOsmTile.h"

namespace {

const SLegendSwitch kSwitches[] = {
    {10, EOSMLAYER_BORDERS, false, 0, {}},
    {11, EOSMLAYER_LOCALBORDERS, false, 0, {}},
    {12, EOSMLAYER_STREETS, true, 0, {}},
    {16, EOSMLAYER_RAILWAYS, true, 0, {}},
    {17, 0, false, 3, {1, 2, 3}},
    {18, 0, false, 1, {4}},
    {19, 0, false, 8, {5, 13, 14, 15, 12, 18, 17, 16}},
    {20, 0, false, 2, {11, 19}},
    {21, 0, false, 3, {8, 9, 10}},
    {22, 0, false, 1, {21}},
    {23, 0, false, 4, {7, 6, 22, 20}},
};

} // namespace

const SLegendSwitch *FindLegendSwitch(int number)
{
    for (const SLegendSwitch &s : kSwitches)
        if (s.mNumber == number)
            return &s;
    return nullptr;
}
