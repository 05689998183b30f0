// The login's settings files "account.txt" and "proxy.txt" (KEY TAB value lines, secrets
// scrambled). The first input byte picks the file, the rest is its content.
#include "FuzzSupport.h"
#include "dialogs/base/AccountSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string path = fuzz::inputFile(data + 1, size - 1, ".txt");
    if (data[0] & 1) {
        SProxySettings proxy;
        ReadProxyFile(path, &proxy);
        fuzz::touch(proxy.mHost.data(), proxy.mHost.size());
        fuzz::touch(proxy.mUser.data(), proxy.mUser.size());
        fuzz::touch(proxy.mPassword.data(), proxy.mPassword.size());
    } else {
        SAccountSettings account;
        ReadAccountFile(path, &account);
        fuzz::touch(account.mUser.data(), account.mUser.size());
        fuzz::touch(account.mPassword.data(), account.mPassword.size());
        fuzz::touch(account.mSchoolId.data(), account.mSchoolId.size());
    }
    return 0;
}
