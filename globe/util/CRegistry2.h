#pragma once
// Reads and writes single registry values: each call opens the key, queries or sets one
// value and closes the key again.

#include "util/RegistryStore.h"

#include <cstdint>

class CRegistry2
{
public:
    bool OpenPathRead(HKEY root, const char *path);
    bool OpenPathWrite(HKEY root, const char *path);
    LONG CloseKey();

    const uint8_t *GetKeyValue(HKEY root, const char *path, const char *name);
    bool GetKeyValueDword(HKEY root, const char *path, const char *name, DWORD *value);
    bool GetKeyValueBinary(HKEY root, const char *path, const char *name, void *buffer, DWORD size);
    void SetKeyValueString(HKEY root, const char *path, const char *name, const char *text);
    void SetKeyValueDword(HKEY root, const char *path, const char *name, DWORD value);

    DWORD Size() const { return mSize; }
    DWORD Type() const { return mType; }
    LONG LastStatus() const { return mLastStatus; }

private:
    HKEY mKey = nullptr;
    DWORD mType = 0;
    uint8_t mData[256] = {};
    DWORD mSize = 0;
    LONG mLastStatus = 0;
};

// UTF-16 form of a text in the system code page (Windows-1252), with its terminating zero,
// as a new array owned by the caller.
char16_t *AnsiToWide(const char *text);
