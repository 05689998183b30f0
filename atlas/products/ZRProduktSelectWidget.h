#pragma once

#include "products/ProduktSelectWidget.h"

// The edition selection window as the program shows it before an edition runs: closing it
// only asks the start-up controller, which decides whether the program ends.
class ZRProduktSelectWidget : public ProduktSelectWidget
{
    Q_OBJECT
public:
    explicit ZRProduktSelectWidget(QWidget *parent = nullptr);

    void setProduktWidget(QWidget *widget);
    void centerInMainWindow() override;

    // Cleared by the start-up controller right before it closes the window itself.
    bool exitOnClose = true;

signals:
    void signalClose();
    void signalNetwork();

public slots:
    void slotClose() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
};
