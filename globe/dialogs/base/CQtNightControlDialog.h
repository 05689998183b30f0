// Control window of the day-and-night view: the season slider, rotation, the two views, towns,
// the time-zone map and the end button. Its controls and signals meet the main widget's slots
// of the same names; it keeps no night-view state of its own.
#pragma once

#include "dialogs/base/CQtStandardDialog.h"

#include <memory>

class Ui_CQtNightControlDialog;

class CQtNightControlDialog : public CQtStandardDialog
{
    Q_OBJECT
public:
    explicit CQtNightControlDialog(QWidget *parent);
    ~CQtNightControlDialog() override;

    void Init();
    void SetLanguage(int language) override;
    // Only the towns box follows: it is off while the time-zone map is shown.
    void SetControlsEnabled(bool on);
    // The controls as the view starts: the northern view, no time-zone map, the rotation and
    // towns as the globe has them.
    void ResetControls(bool rotating, bool townsShown);

    std::unique_ptr<Ui_CQtNightControlDialog> ui;

signals:
    void SignalChangeNightView(int view);
    void SignalEndNightMode();

public slots:
    void SlotChangeNightView1();
    void SlotChangeNightView2();
    void SlotClose();

protected:
    void changeEvent(QEvent *event) override;
};
