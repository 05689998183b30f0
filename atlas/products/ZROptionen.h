#pragma once

#include <QWidget>
#include <memory>

class ProxySettingWidget;
class QButtonGroup;
class QIODevice;
class QLineEdit;

namespace Ui {
class ZROptionen2;
}

// The options page of the home window: a column of section buttons beside the pages
// "Über", "Einstellungen" (start options, federal state, language, material folder),
// the terms of use and the network settings. At the end of the program it can forget the
// stored places of all tool windows.
class ZROptionen : public QWidget
{
    Q_OBJECT
public:
    // Ids of the option buttons and the section buttons.
    enum ButtonId {
        ApplyPath = 8,
        LastScene = 512,
        UpdateAtStart = 513,
        ChoosePath = 514,
        About = 516,
        Network = 517,
        Terms = 518,
        Start = 519,
        Privacy = 520
    };
    // Pages of the stack.
    enum Page { AboutPage = 0, SettingsPage = 1, TermsPage = 2, NetworkPage = 3 };

    explicit ZROptionen(QWidget *parent = nullptr);
    ~ZROptionen() override;

    // Selects a section as its button would.
    void showPage(int id);
    void showMaterialPath(const QString &folder);
    void showBundesland();
    void retranslate();
    void loadTermsText();
    // The terms of use as the page shows them: the device's bytes as UTF-8.
    static QString readTermsText(QIODevice *device);
    static void setLineText(QLineEdit *edit, const QString &text);

    ProxySettingWidget *proxyPage() const { return m_proxySettings; }
    Ui::ZROptionen2 *form() const { return ui.get(); }

    // The settings groups under which the tool windows keep their places.
    static QStringList windowGroups();
    static QString privacyAddress();

public slots:
    void slotOptionButtonClicked(int id);
    void slotMaterialPathChanged();

private:
    void showImprint();
    void openPrivacyPage();
    static int sectionOfPage(int page);
    void invalidMaterialPath();

    std::unique_ptr<Ui::ZROptionen2> ui;
    QButtonGroup *m_pageGroup = nullptr;
    QButtonGroup *m_optionGroup = nullptr;
    ProxySettingWidget *m_proxySettings = nullptr;
};
