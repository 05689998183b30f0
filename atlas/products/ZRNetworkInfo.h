#pragma once

#include <QDialog>
#include <memory>

class ZRNetworkManager;

namespace Ui {
class ZRNetworkInfo;
}

// The notice "Bitte überprüfen Sie Ihre Internetverbindung." with a way to the network
// settings; accepted after "OK", rejected after "Abbrechen".
class ZRNetworkInfo : public QDialog
{
    Q_OBJECT
public:
    ZRNetworkInfo(QWidget *parent, ZRNetworkManager *manager);
    ~ZRNetworkInfo() override;

    void retranslate();

    Ui::ZRNetworkInfo *form() const { return m_form.get(); }

private:
    std::unique_ptr<Ui::ZRNetworkInfo> m_form;
};
