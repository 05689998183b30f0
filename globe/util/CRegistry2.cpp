/*
 * Passes registry reads and writes to RegistryStore after widening the ANSI paths and names to
 * UTF-16. The getters open through OpenPathRead and the setters through OpenPathWrite; the handle
 * sits in mKey until CloseKey resets it. A getter leaves the type, size and status of its query in
 * members for the accessors. When the open itself fails, those members keep their earlier values.
 * Failures are traced, and getters also report them as null or false.
 */
#include "util/CRegistry2.h"

#include "util/AnsiText.h"
#include "util/LogValue.h"

#include <QTextCodec>

#include <cstring>
#include <memory>
#include <string>

namespace {

const unsigned kRegistryTrace = 0x2000000;

// Takes over the array from AnsiToWide so that it is freed here; a null text becomes an empty
// string.
std::u16string widen(const char *text)
{
    std::unique_ptr<char16_t[]> wide(AnsiToWide(text));
    return std::u16string(wide.get());
}

void traceError(const char *operation, const char *what)
{
    LogValue<const char *>((std::string("***** Error in CRegistry2::") + operation + " ").c_str(),
        what, kRegistryTrace);
}

} // namespace

char16_t *AnsiToWide(const char *text)
{
    // Null is treated as an empty text, so the result is always a valid array.
    const QString s = AnsiCodec()->toUnicode(text ? text : "");
    char16_t *out = new char16_t[size_t(s.size()) + 1];
    // size() counts UTF-16 units, hence the factor; the terminating zero is added separately.
    std::memcpy(out, s.utf16(), size_t(s.size()) * sizeof(char16_t));
    out[s.size()] = 0;
    return out;
}

// mKey is overwritten, so a key that is still open has to be closed first. After a failure it is
// null and no stale handle remains.
bool CRegistry2::OpenPathRead(HKEY root, const char *path)
{
    const LONG rc = RegistryStore::OpenKey(root, widen(path), false, &mKey);
    if (rc != ERROR_SUCCESS) {
        mKey = nullptr;
        traceError("OpenPathRead", path);
    }
    return rc == ERROR_SUCCESS;
}

bool CRegistry2::OpenPathWrite(HKEY root, const char *path)
{
    const LONG rc = RegistryStore::OpenKey(root, widen(path), true, &mKey);
    if (rc != ERROR_SUCCESS) {
        mKey = nullptr;
        traceError("OpenPathWrite", path);
    }
    return rc == ERROR_SUCCESS;
}

// Forgets the handle even when closing fails. The result is only returned, so mLastStatus keeps
// the outcome of the query or write.
LONG CRegistry2::CloseKey()
{
    const LONG rc = RegistryStore::CloseKey(mKey);
    mKey = nullptr;
    return rc;
}

// The result points into mData of this object and is overwritten by the next successful call;
// values are limited to its 256 bytes.
const uint8_t *CRegistry2::GetKeyValue(HKEY root, const char *path, const char *name)
{
    if (!OpenPathRead(root, path))
        return nullptr;
    mSize = sizeof mData;
    mLastStatus = RegistryStore::QueryValue(mKey, widen(name), &mType, mData, &mSize);
    CloseKey();
    if (mLastStatus != ERROR_SUCCESS) {
        traceError("GetKeyValue", name);
        return nullptr;
    }
    return mData;
}

bool CRegistry2::GetKeyValueDword(HKEY root, const char *path, const char *name, DWORD *value)
{
    if (!OpenPathRead(root, path))
        return false;
    uint8_t bytes[4];
    // Starts from the caller's value, so a stored value shorter than 4 bytes replaces only the
    // first ones. *value must therefore be initialised; on failure it stays unchanged.
    std::memcpy(bytes, value, 4);
    mSize = 4;
    mLastStatus = RegistryStore::QueryValue(mKey, widen(name), &mType, bytes, &mSize);
    CloseKey();
    if (mLastStatus != ERROR_SUCCESS) {
        traceError("GetKeyValueDword", name);
        return false;
    }
    std::memcpy(value, bytes, mSize);
    return true;
}

bool CRegistry2::GetKeyValueBinary(
    HKEY root, const char *path, const char *name, void *buffer, DWORD size)
{
    if (!OpenPathRead(root, path))
        return false;
    // mSize passes the buffer's capacity in and is what Size() reports afterwards.
    mSize = size;
    mLastStatus = RegistryStore::QueryValue(
        mKey, widen(name), &mType, static_cast<uint8_t *>(buffer), &mSize);
    CloseKey();
    if (mLastStatus != ERROR_SUCCESS)
        traceError("GetKeyValueBinary", name);
    return mLastStatus == ERROR_SUCCESS;
}

void CRegistry2::SetKeyValueString(HKEY root, const char *path, const char *name, const char *text)
{
    if (!OpenPathWrite(root, path))
        return;
    const std::u16string wide = widen(text);
    // In bytes and with the terminating zero: "ab" gives (2 + 1) * 2 = 6.
    mSize = DWORD((wide.size() + 1) * sizeof(char16_t));
    mLastStatus = RegistryStore::SetValue(
        mKey, widen(name), REG_SZ, reinterpret_cast<const uint8_t *>(wide.c_str()), mSize);
    CloseKey();
    if (mLastStatus != ERROR_SUCCESS)
        traceError("SetKeyValueString", name);
}

void CRegistry2::SetKeyValueDword(HKEY root, const char *path, const char *name, DWORD value)
{
    if (!OpenPathWrite(root, path))
        return;
    mLastStatus = RegistryStore::SetValue(
        mKey, widen(name), REG_DWORD, reinterpret_cast<const uint8_t *>(&value), 4);
    CloseKey();
    if (mLastStatus != ERROR_SUCCESS)
        traceError("SetKeyValueDword", name);
}
