/*
 * Holds the accessor through which lower parts reach the controller; without one, current() gives
 * null.
 */
#include "core/PlatformHost.h"

namespace {
PlatformHost::Access installedPlatformAccess = nullptr;
} // namespace

PlatformHost *PlatformHost::current()
{
    return installedPlatformAccess ? installedPlatformAccess() : nullptr;
}

void PlatformHost::install(Access access)
{
    installedPlatformAccess = access;
}
