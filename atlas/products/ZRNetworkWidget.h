#pragma once

#include <QDialog>

class HeaderWidget;
class ProxySettingWidget;
class QVBoxLayout;

// The network settings window "Netzwerkeinstellungen": a frameless dialog around the proxy
// settings page. "Übernehmen" applies and tests and keeps the window open; "Ok" applies and
// closes; "Abbrechen" closes without applying.
class ZRNetworkWidget : public QDialog
{
    Q_OBJECT
public:
    explicit ZRNetworkWidget(QWidget *parent = nullptr);
    ~ZRNetworkWidget() override;

    void retranslate();

    HeaderWidget *header() const { return m_header; }
    ProxySettingWidget *proxySetting() const { return m_proxySetting; }

public slots:
    void slotClickedItem(int item);

private:
    HeaderWidget *m_header = nullptr;
    ProxySettingWidget *m_proxySetting = nullptr;
};
