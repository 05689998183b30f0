// The globe's own pipe "zedorepipe": other programs of the user load an atlas map with a
// record whose payload is the text "load?" atlas "_" part "_" page "_" map "_" time slice,
// ended by NUL.
#pragma once

#include "app/CWindowsPipe.h"
#include "engine/SAtlasKarte.h"

#include <QMetaType>

#include <array>

class QObject;

// Parses one command (the text ends at its first NUL or at the size). False, leaving the
// record as it was, unless it is "load" "?" and five "_"-separated pieces. The atlas number
// is read from the first 6 characters of its piece; each number as a stream reads it (a
// piece that does not begin with a number gives 0).
bool ParsePipeCommand(const char *text, int size, SAtlasKarte *out);

class C3DZedorePipe : public CWindowsPipe
{
    Q_OBJECT

public:
    explicit C3DZedorePipe(QObject *parent = nullptr);

    // Creates the one pipe (owned by the widget), connects its signal to the widget's signal
    // SignalLoadKartePipe(const SAtlasKarte*) and starts serving "zedorepipe". Later calls
    // return the pipe made first.
    static C3DZedorePipe *StartZedorePipe(QObject *widget);
    // Parses a command and, when it is one, emits SignalLoadKartePipe with its own copy.
    void ParseCommand(const char *text, int size);

signals:
    // Emitted on the server thread. The record stays valid until 64 further commands have
    // arrived, so a receiver that keeps the pointer a while reads this command's values.
    void SignalLoadKartePipe(const SAtlasKarte *map);

protected:
    void OnMessage(const SPipeRecord &record) override;

private:
    static const int kRecords = 64;
    std::array<SAtlasKarte, kRecords> mRecords {};
    int mNext = 0;
};

Q_DECLARE_METATYPE(const SAtlasKarte *)
