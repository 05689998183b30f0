#pragma once

#include "mainwindow/ZRMainWidget.h"

class MainGraphicsView;
class SplitViewPage;

// The atlas main window while an edition runs: one map view, or two on the split page, under
// the top bar; it builds itself for the running edition once the catalogue is loaded.
class ZRSkinManager : public ZRMainWidget
{
    Q_OBJECT
public:
    ZRSkinManager(QWidget *parent, ZRProdukt *produkt);

    void retranslate() override;
    QString windowTitleText() const;

    bool isNormalViewPage() const;
    SplitViewPage *splitViewPage() const;
    MainGraphicsView *mapView() const;
    MainGraphicsView *splitGraphicsView1() const;
    MainGraphicsView *splitGraphicsView2() const;
    int topBarHeight() const;
    void showMapIfNoWindowOpen(const QString &name);
    void setNavigationEnabled(bool enabled);
    void setViewsSuspended(bool suspended);
    bool isInitialised() const { return initialised; }

private:
    void fillScreenWhenMaximized();

signals:
    void signalInitialized();

protected:
    void changeEvent(QEvent *event) override;

public slots:
    void slotInitialize();
    void slotStart();
    void slotTopBarButtonClicked(int id);
};
