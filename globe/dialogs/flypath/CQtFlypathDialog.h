// The dialog for camera flights along flypaths: save the flypath drawn with the engine's
// flypath editor under a name, pick saved flypaths from the table to load or delete them, set
// the speed, start, pause and end the flight. Flypaths and flights belong to the engine; the
// transfer of flypath files to and from the server belongs to the main widget.
#pragma once

#include "dialogs/base/CQtStandardDialog.h"
#include "glui/InterfaceTypes.h" // EToolMode of a signal

#include <string>
#include <vector>

class CG3D_Engine;
class CSimpleTableWidget;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEditFocus;
class QPushButton;
class QTableWidget;
struct SSzeneListEntry;

class CQtFlypathDialog : public CQtStandardDialog
{
    Q_OBJECT
public:
    explicit CQtFlypathDialog(QWidget *parent);
    ~CQtFlypathDialog() override;

    void Init(CG3D_Engine *engine);
    void SetLanguage(int language) override;
    void ShowFlypathTool();
    void HideAndResetTool();
    // Text 190 while the flight is paused, else 163.
    void SetPlayButtonText(bool paused);
    // Reduces the dialog to its headline and the button row (67 pixels) or restores it.
    void Mini(bool reduce);
    void FillFlypathTable();
    // "Flug speichern" only while there is a route to save.
    void UpdateSaveButton();

    static bool StaticMiniStatus;
    static int StaticOrigHeight;

    CG3D_Engine *mEngine = nullptr;
    CSimpleTableWidget *mTable = nullptr;
    std::vector<SSzeneListEntry> mFlypathList;

    // The form.
    QLabel *WindowTitle = nullptr;
    QPushButton *hideButton = nullptr;
    QPushButton *closeButton = nullptr;
    QLabel *labelSpeed = nullptr;
    QComboBox *comboBoxSpeed = nullptr;
    QPushButton *pushButtonStartFly = nullptr;
    QPushButton *pushButtonStopFly = nullptr;
    QPushButton *pushButtonFlugliste = nullptr;
    QPushButton *pushButtonSavePath = nullptr;
    QLineEditFocus *flypathNameEdit = nullptr;
    QTableWidget *flypathTable = nullptr;
    QCheckBox *checkBoxShowLine = nullptr;
    QCheckBox *checkBoxEndlos = nullptr;
    QPushButton *pushButtonDeletePath = nullptr;

signals:
    void SignalSetToolMode(EToolMode mode);
    void SignalFlypathLoaded();
    void SignalSetHelicopterMode(bool on);
    void SignalCancelFlugModus();
    void SignalKeyPress(int key);
    void SignalCloseFlypathDialog();
    void SignalLoadserverFlypath(const std::string &fileName);
    void SignalDeleteServerFlypath(const std::string &fileName);
    void SignalFlypathFileNotWritten(const std::string &path);
    void SignalSaveFlightPath(const std::string &serverFile, const std::string &localFile);

public slots:
    void SlotDeletePath();
    void SlotSavePath();
    void SlotShowLine();
    void SlotTableCellClicked(int row, int column);
    void SlotSetSpeed(int index);
    void SlotClose();
    void SlotItemSelectionChanged() { }
    void SlotEndless();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void ApplyFormTexts();
    void ConnectToMainWidget(const char *signal, const char *slot);
    void ConnectFromForm(QObject *sender, const char *signal, const char *slot);
};
