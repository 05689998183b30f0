// The legend picture of the map on the globe at 100, 50 or 25 %, in a scrollable view; the
// dialog sizes itself to the picture within limits taken from the main window.
#pragma once

#include "dialogs/base/CQtStandardDialog.h"

#include <memory>

class QByteArray;
class QCloseEvent;
class QEvent;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QPixmap;
class Ui_CQtLegendeDialog;

class CQtLegendeDialog : public CQtStandardDialog
{
    Q_OBJECT
public:
    explicit CQtLegendeDialog(QWidget *parent);
    ~CQtLegendeDialog() override;

    void Init();
    // Empties the view (the picture follows) and shows the dialog; the point counts only the
    // first time.
    void ShowLegendAt(int x, int y);
    // Stores the received JPEG at the path, decodes it and shows it at the current scale.
    void LoadLegende(QByteArray *data, const char *path);
    // 1: 100 %, 2: 50 %, 4: 25 %.
    void SetScale(int divisor);
    void SetDialogSizes(int viewWidth, int viewHeight);
    void SetLanguage(int language) override;

    std::unique_ptr<Ui_CQtLegendeDialog> mUi;
    QGraphicsPixmapItem *mItem = nullptr;
    QGraphicsScene *mScene = nullptr;
    std::unique_ptr<QPixmap> mPixmap;
    int mDivisor = 2;

signals:
    void SignalLegendeDialogClosed();

public slots:
    void SlotClicked100p(bool);
    void SlotClicked50p(bool);
    void SlotClicked25p(bool);
    void SlotClose(bool);
    void SlotThisMinimize();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void ClearScene();
};
