// The content server's reply to the proxy dialog's connection test, as the dialog takes it
// from the network. The first input byte picks the network error of the reply (one of the
// table's codes, 0 for none) and whether the test is the login's silent one; the rest is the
// body.
#include "FuzzSupport.h"
#include "dialogs/base/AccountSettings.h"
#include "dialogs/base/CQtProxyDialog.h"
#include "util/MessageBoxes.h"

#include <QNetworkReply>

#include <algorithm>

namespace {

const QNetworkReply::NetworkError kErrors[] = {QNetworkReply::NoError,
    QNetworkReply::ConnectionRefusedError, QNetworkReply::RemoteHostClosedError,
    QNetworkReply::HostNotFoundError, QNetworkReply::TimeoutError,
    QNetworkReply::OperationCanceledError, QNetworkReply::SslHandshakeFailedError,
    QNetworkReply::UnknownNetworkError, QNetworkReply::ProxyConnectionRefusedError,
    QNetworkReply::ProxyAuthenticationRequiredError, QNetworkReply::ContentNotFoundError,
    QNetworkReply::ContentConflictError, QNetworkReply::ProtocolFailure};
const int kErrorCount = int(sizeof kErrors / sizeof kErrors[0]);

// A finished reply with the given body, as the network access manager hands it over.
class Reply : public QNetworkReply
{
public:
    Reply(const QByteArray &body, NetworkError error)
        : mBody(body)
    {
        setError(error, QString());
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setFinished(true);
    }
    void abort() override { }
    qint64 bytesAvailable() const override
    {
        return mBody.size() - mRead + QNetworkReply::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = std::min<qint64>(max, mBody.size() - mRead);
        std::memcpy(data, mBody.constData() + mRead, size_t(n));
        mRead += n;
        return n;
    }

private:
    QByteArray mBody;
    qint64 mRead = 0;
};

SProxySettings sSettings;
CQtProxyDialog *sDialog = nullptr;
// Passes: the login may finish (true). A failed silent test and a passed visible test signal
// false, which lets no login finish.
int sPassed = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::widgetApplication();
    SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
    sDialog = new CQtProxyDialog(nullptr, &sSettings);
    QObject::connect(sDialog, &CQtProxyDialog::SignalConnectionOk, [](bool ok) {
        if (ok)
            ++sPassed;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QNetworkReply::NetworkError error = kErrors[data[0] % kErrorCount];
    sDialog->mSilentTest = (data[0] / kErrorCount) & 1;
    const QByteArray body(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const int passedBefore = sPassed;
    sDialog->SlotFinished(new Reply(body, error));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Only the content server's marker, without a network error, passes a silent test; a
    // visible one never lets a login finish.
    const bool marker = body.startsWith(CQtProxyDialog::ConnectionMarker());
    const bool passes = sDialog->mSilentTest && error == QNetworkReply::NoError && marker;
    if ((sPassed != passedBefore) != passes)
        std::abort();
    return 0;
}
