#pragma once

#include "mainwindow/kit/ZRBasisWidget.h"

#include <memory>

class QMenu;

namespace Ui {
class ProduktSelectWidget;
}

// The edition selection window's base: its form, the title and the language menu.
class ProduktSelectWidget : public ZRBasisWidget
{
    Q_OBJECT
public:
    explicit ProduktSelectWidget(QWidget *parent = nullptr);
    ~ProduktSelectWidget() override;

    void retranslate();
    // Before an edition runs there is no main window: the window places itself on its screen.
    QRect mainWindowRect() const override;

    Ui::ProduktSelectWidget *form() const { return ui.get(); }
    QMenu *languageMenu() const { return menu.get(); }

private slots:
    void slotLanguageChanged();

protected:
    std::unique_ptr<Ui::ProduktSelectWidget> ui;
    std::unique_ptr<QMenu> menu;
};
