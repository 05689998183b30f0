/*
 * Turns the payload of a pipe record into an atlas map and announces it as a Qt signal. OnMessage
 * hands the payload to ParseCommand, which parses into a local record, copies it into the next
 * slot of a ring and emits that slot's address. StartZedorePipe makes the single instance and
 * connects its signal before the server starts, so no early command is missed.
 */
#include "app/C3DZedorePipe.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

C3DZedorePipe *gPipe = nullptr;

// Every separator yields a piece, empty ones included, and the rest is always a piece.
std::vector<std::string> splitAll(const std::string &text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // "1__2" split at "_" gives "1", "" and "2"; an empty text gives one empty piece.
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

int32_t streamNumber(const std::string &text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    int32_t value = 0;
    in >> value;
    return value;
}

} // namespace

bool ParsePipeCommand(const char *text, int size, SAtlasKarte *out)
{
    if (!text || size <= 0)
        return false;
    // The text need not end in NUL: the search stops at size, and without a NUL all size bytes
    // count.
    const void *nul = std::memchr(text, 0, size_t(size));
    const std::string command(
        text, nul ? size_t(static_cast<const char *>(nul) - text) : size_t(size));
    const std::vector<std::string> parts = splitAll(command, '?');
    if (parts.size() != 2 || parts[0] != "load")
        return false;
    const std::vector<std::string> numbers = splitAll(parts[1], '_');
    if (numbers.size() != 5)
        return false;
    out->mAtlas = streamNumber(numbers[0].substr(0, 6));
    out->mTeil = streamNumber(numbers[1]);
    out->mSeite = streamNumber(numbers[2]);
    out->mKarte = streamNumber(numbers[3]);
    out->mZeit = streamNumber(numbers[4]);
    return true;
}

C3DZedorePipe::C3DZedorePipe(QObject *parent)
    : CWindowsPipe(parent)
{
    // A queued connection to a receiver in another thread needs the pointer type registered under
    // this name.
    qRegisterMetaType<const SAtlasKarte *>("const SAtlasKarte*");
}

C3DZedorePipe *C3DZedorePipe::StartZedorePipe(QObject *widget)
{
    if (gPipe)
        return gPipe;
    gPipe = new C3DZedorePipe(widget);
    // Resets the pointer when the widget deletes the pipe, so a later start makes a new one.
    QObject::connect(gPipe, &QObject::destroyed, [] { gPipe = nullptr; });
    if (widget)
        // The widget declares the signal; its own slot is connected to it there.
        QObject::connect(gPipe, SIGNAL(SignalLoadKartePipe(const SAtlasKarte *)), widget,
            SIGNAL(SignalLoadKartePipe(const SAtlasKarte *)));
    gPipe->CreateServer(QStringLiteral("zedorepipe"));
    return gPipe;
}

void C3DZedorePipe::ParseCommand(const char *text, int size)
{
    SAtlasKarte map;
    if (!ParsePipeCommand(text, size, &map))
        return;
    // A queued signal carries only the pointer, so the record must outlive this call; slot 63 is
    // followed by slot 0.
    SAtlasKarte &record = mRecords[size_t(mNext)];
    mNext = (mNext + 1) % kRecords;
    record = map;
    emit SignalLoadKartePipe(&record);
}

void C3DZedorePipe::OnMessage(const SPipeRecord &record)
{
    ParseCommand(record.mPayload.constData(), record.mPayload.size());
}
