// Two small classes of the server client family: the empty base of the in-GL interface
// modules, and a server interface object whose operations only trace. Nothing creates the
// latter; its signals name what an outside command could ask of the main widget.
#pragma once

#include "util/AppTypes.h"

#include <QObject>

#include <cstdint>

struct SAtlasKarte;

class CQGL_TPX_Module
{
public:
    virtual ~CQGL_TPX_Module();
};

class CQGL_TPX_ServerInterface : public QObject
{
    Q_OBJECT
public:
    explicit CQGL_TPX_ServerInterface(int32_t value);

    void Start();
    bool ReadServerData();

    int32_t mValue = 0;

signals:
    void SignalLoadKarteExtern(const SAtlasKarte *);
    void SignalSetZedoreTextur(ELandscape);
    void SignalGotoPosition(CG3D_Position<double>);
    void SignalQuit();
    void SignalKartenAus();

public slots:
    void SlotRequestFinished(int, bool);
};
