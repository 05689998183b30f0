#pragma once

#include "mainwindow/kit/ZRBasisWidget.h"

#include <memory>

class KartenDLWidget3;
class QButtonGroup;
class ZROptionen;

namespace Ui {
class HomeWidget;
}

// The home window's content: a header band with the application name and two tabs above a
// page stack holding the download page and the options page.
class HomeWidget : public ZRBasisWidget
{
    Q_OBJECT
public:
    // Ids of the close button, the two tabs and the options page's network settings.
    enum ButtonId { CloseButton = 5, NetworkSettings = 517, DownloadTab = 768, OptionsTab = 770 };
    // Pages of the stack.
    enum Page { DownloadPage = 0, OptionsPage = 1 };

    explicit HomeWidget(QWidget *parent = nullptr);
    ~HomeWidget() override;

    ZROptionen *optionenPage() const;
    KartenDLWidget3 *downloadPage() const;
    QButtonGroup *tabButtons() const { return m_tabGroup.get(); }
    Ui::HomeWidget *form() const { return ui.get(); }

    // In client mode the window opens on the options; otherwise on the downloads.
    void selectStartTab(bool clientMode);
    void retranslate();
    void setButtonEnabled(int id, bool enabled);

public slots:
    void slotLoginButtonClicked(int id);
    void slotTopBarButtonClicked(int id);

protected:
    std::unique_ptr<Ui::HomeWidget> ui;
    std::unique_ptr<QButtonGroup> m_closeGroup;
    std::unique_ptr<QButtonGroup> m_tabGroup;
};
