// Program-wide settings of the tile servers, taken from the server's version info.
#pragma once

#include <string>

struct SGlobalVars
{
    static std::string mOsmServer; // host of the tile server
    static std::string mOsmPath;
    static std::string mOsmParamPhys;
    static std::string mOsmParamSat;
    // Non-zero: aerial tiles come through the program's own tile cache.
    static unsigned int mHereMap;
};
