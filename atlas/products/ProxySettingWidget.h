#pragma once

#include <QWidget>
#include <memory>

class ProxyTest;
class QButtonGroup;
struct ProxySettings;

namespace Ui {
class ProxySettingWidget;
}

// The page on which the user chooses the proxy: the system's, none, or a manual HTTP proxy.
// Its visible button applies the form at once and tests the connection; a window that hosts
// the page learns through signalClickedItem: 0 when a test was started, 5 when the page was
// applied or cancelled.
class ProxySettingWidget : public QWidget
{
    Q_OBJECT
public:
    enum ButtonId { TestButton = 0, OkayButton = 1, CancelButton = 2, CloseItem = 5 };

    explicit ProxySettingWidget(QWidget *parent = nullptr);
    ~ProxySettingWidget() override;

    void showSettings(const ProxySettings *settings);
    // Shows the shared record again and applies it.
    void reload();
    // Copies the form into the shared record and applies it; nothing is saved here.
    void applyForm();
    void retranslate();
    void applyStyle();

    Ui::ProxySettingWidget *form() const { return m_form.get(); }
    ProxyTest *proxyTest();

signals:
    void signalClickedItem(int item);

public slots:
    void slotClickedItem(int id);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool hostMissing(bool manual);

    std::unique_ptr<Ui::ProxySettingWidget> m_form;
    QButtonGroup *m_modeGroup = nullptr;
    QButtonGroup *m_buttonGroup = nullptr;
    std::unique_ptr<ProxyTest> m_proxyTest;
};
