// A second start's hand-over as the running instance reads it: the bytes a peer sends, in
// pieces as they may arrive (the first input byte sets the piece length).
#include "FuzzSupport.h"
#include "app/InstanceHandOver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = 1 + data[0] % 64;
    const QByteArray sent(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QByteArray received;
    for (int at = 0; at < sent.size(); at += int(piece)) {
        received += sent.mid(at, int(piece));
        QByteArray argument;
        const auto result = CInstanceHandOver::ParseMessage(
            received.left(CInstanceHandOver::kMaxMessage + 1), &argument);
        if (result == CInstanceHandOver::EMESSAGE_ARGUMENT) {
            // One line within the limit, without its end.
            if (argument.size() >= CInstanceHandOver::kMaxMessage || argument.contains('\n'))
                abort();
            fuzz::touch(argument.constData(), size_t(argument.size()));
            break;
        }
        if (result == CInstanceHandOver::EMESSAGE_REFUSED)
            break;
    }
    return 0;
}
