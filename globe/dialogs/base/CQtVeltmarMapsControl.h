// The small window beside the main menu while an atlas map lies on the globe: the map's
// title, its transparency and variant phase, its web page, its legend and "map off".
#pragma once

#include "dialogs/base/CQtStandardDialog.h"

#include <memory>
#include <string>

class CG3D_Engine;
class CMapInfoXml;
class QCloseEvent;
class QEvent;
class Ui_CQtVeltmarMapsControl;

// The title as the label shows it: unchanged below the byte limit, otherwise its first bytes
// up to the limit (never half a UTF-8 character) followed by the ending.
std::string ShortenText(const std::string &text, int limit, const char *ending);

class CQtVeltmarMapsControl : public CQtStandardDialog
{
    Q_OBJECT
public:
    explicit CQtVeltmarMapsControl(QWidget *parent);
    ~CQtVeltmarMapsControl() override;

    void Init(CG3D_Engine *engine);
    // The phase row is shown only for maps with variants; 200 pixels high with it, 120 without.
    void ShowPhase(bool show);
    void SetMapTitle(CMapInfoXml *map);
    // The map whose title the window shows; null before the first.
    const CMapInfoXml *Map() const { return mMap.get(); }
    void SetLanguage(int language) override;

    std::unique_ptr<Ui_CQtVeltmarMapsControl> mUi;
    // A copy of the map shown: the main menu refills its map list (another atlas) while the
    // map stays on the globe.
    std::unique_ptr<CMapInfoXml> mMap;
    CG3D_Engine *mEngine = nullptr;

signals:
    void SignalMapLegende(bool show);
    void SignalVeltmarMapsClosed();

public slots:
    void SlotTransparenzSliderMoved(int value);
    void SlotPhasenSliderMoved(int value);
    // Opens the map's web page; only http and https addresses are handed to the desktop.
    void SlotZusatzInfo(bool);
    void SlotMapLegende();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
};
