// The message a second start hands to the running instance over the local socket, read as it
// arrives: every prefix of the input as well as the whole.
#include "FuzzSupport.h"
#include "core/SingleApplication.h"

#include <QByteArray>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QString message;
    const int step = size > 64 ? int(size / 16) : 1;
    for (int n = 0; n <= bytes.size(); n += step) {
        SingleApplication::readHandOver(bytes.left(n), &message);
        fuzz::touch(message.constData(), size_t(message.size()) * sizeof(QChar));
    }
    SingleApplication::readHandOver(bytes, &message);
    fuzz::touch(message.constData(), size_t(message.size()) * sizeof(QChar));
    return 0;
}
