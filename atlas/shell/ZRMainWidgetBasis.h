#pragma once

#include "mainwindow/kit/MainWindowHost.h"

#include <memory>

class QButtonGroup;
class QLineEdit;
class WirtschaftManager;
class WirtschaftTabMenu;
class ZRLegendeWidget;
class ZRProdukt;
class ZRResultWidget;
class ZRUbersichtenWidget2;
class ZRTabMenu;
class ZRHomeWidget;
class ZROptionen;
class UtilsWidget;
class SzeneInputWidget2;
class ZRSzeneInputWidget;
class ZoomWidget;
struct BrowserViewState;

namespace Ui {
class ZRMainWidget;
}

// The main window's first layer: its form (top bar above the stacked map area), the top-bar
// and help button groups, and the windows it owns.
class ZRMainWidgetBasis : public MainWindowHost
{
    Q_OBJECT
public:
    ZRMainWidgetBasis(const QString &name, QWidget *parent, ZRProdukt *produkt,
        Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZRMainWidgetBasis() override;

    virtual void retranslate();

    Ui::ZRMainWidget *form() const { return ui.get(); }
    // The line edit of the top bar's search field.
    QLineEdit *searchLineEdit() const override;
    QButtonGroup *topBarButtons() override;
    QButtonGroup *helpButtons() const { return helpGroup.get(); }
    ZRSzeneInputWidget *szeneInputWidget();
    // The same form as its base type, for parts below the shell.
    SzeneInputWidget2 *szeneInputForm() override;
    bool hasSzeneInputWidget() const { return m_szeneInputWidget != nullptr; }
    BrowserViewState *saveBrowserState();
    void restoreBrowserState();
    void resetForProductStart();
    void applySkin();

    // Floating tool panels, created on first use with this window as parent.
    ZoomWidget *zoomWidget() override;
    UtilsWidget *utilsWidget() override;
    bool hasUtilsWidget() const override { return m_utilsWidget != nullptr; }
    bool hasZoomWidget() const { return m_zoomWidget != nullptr; }
    // The layers and legend side panel and the detached legend window.
    ZRTabMenu *tabMenu() override;
    bool hasTabMenu() const override { return m_tabMenu != nullptr; }
    ZRLegendeWidget *legendeWidget() override;
    bool hasLegendeWidget() const override { return m_legendeWidget != nullptr; }
    // The register search's result window, kept until the program ends.
    ZRResultWidget *resultWidget() override;
    bool hasResultWidget() const override { return m_resultWidget != nullptr; }
    // The map browser (overview window), kept until the program ends.
    ZRUbersichtenWidget2 *ubersichtenWidget();
    bool hasUbersichtenWidget() const { return m_ubersichtenWidget != nullptr; }
    // The home window with the download and options pages, kept until the program ends
    // (ZRMainWidgetBasisHome.cpp).
    ZRHomeWidget *homeWidget() override;
    bool hasHomeWidget() const { return m_homeWidget != nullptr; }
    bool isHomeWindowVisible() const override;
    ZROptionen *optionen() override;
    // The economy legend and its "Signaturen" panel.
    WirtschaftManager *wirtschaftManager() override;
    WirtschaftTabMenu *wirtschaftTabMenu() override;
    bool hasWirtschaftTabMenu() const { return m_wirtschaftTabMenu != nullptr; }
    QWidget *economyMenuChild(const QString &name) const override;
    QWidget *economyMenuPage() const override;
    void setMeasureToolEnabled(bool enabled) override;
    // Removes the map-section frame of the tools panel.
    void startSnapshot();
    // At shut-down: the text tool keeps its font choice.
    void saveToolSettings();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Widens the top bar's right part as far as the search field's hint needs.
    void fitSearchHint();

    std::unique_ptr<Ui::ZRMainWidget> ui;
    ZRProdukt *produkt;
    ZRSzeneInputWidget *m_szeneInputWidget = nullptr;
    std::unique_ptr<QButtonGroup> topBarGroup;
    std::unique_ptr<QButtonGroup> helpGroup;
    bool shown = false;
    bool initialised = false;
    // Set while the search field's hint is fitted: the bar's new width resizes the field.
    bool fittingSearchHint = false;
    std::unique_ptr<BrowserViewState> browserState;
    ZoomWidget *m_zoomWidget = nullptr;
    UtilsWidget *m_utilsWidget = nullptr;
    ZRTabMenu *m_tabMenu = nullptr;
    ZRLegendeWidget *m_legendeWidget = nullptr;
    WirtschaftManager *m_wirtschaftManager = nullptr;
    WirtschaftTabMenu *m_wirtschaftTabMenu = nullptr;
    ZRResultWidget *m_resultWidget = nullptr;
    ZRUbersichtenWidget2 *m_ubersichtenWidget = nullptr;
    ZRHomeWidget *m_homeWidget = nullptr;

public slots:
    void slotButtonClickPointer();
};
