// The account server's reply to a login, judged by the login window. The first input byte
// says whether a product id is required, the rest is the reply body.
#include "FuzzSupport.h"
#include "dialogs/base/CQtAnmeldeDialog.h"
#include "util/MessageBoxes.h"

namespace {

class Login : public CQtAnmeldeDialog
{
public:
    using CQtAnmeldeDialog::CQtAnmeldeDialog;
    using CQtAnmeldeDialogBase::ResetGrants;
};

Login *sLogin = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::widgetApplication();
    SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
    sLogin = new Login(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    sLogin->ResetGrants();
    sLogin->mRequireProductId = data[0] & 1;
    sLogin->TestResponse(reinterpret_cast<const char *>(data + 1), int(size - 1));
    return 0;
}
