#pragma once

#include <QDialog>

namespace Ui {
class LocationDialog;
}

// Small frameless dialog that asks for the federal state of this installation.
class LocationDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LocationDialog(QWidget *parent = nullptr);
    ~LocationDialog() override;

    void retranslate();

    Ui::LocationDialog *ui;

private slots:
    void slotClose();
    void slotLocationChanged(QString txt);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void warnMissingState();
};
