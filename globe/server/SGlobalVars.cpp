/*
 * Defines the shared tile-server settings, which start empty or zero.
 */
#include "server/SGlobalVars.h"

std::string SGlobalVars::mOsmServer;
std::string SGlobalVars::mOsmPath;
std::string SGlobalVars::mOsmParamPhys;
std::string SGlobalVars::mOsmParamSat;
unsigned int SGlobalVars::mHereMap = 0;
