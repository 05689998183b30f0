#pragma once

#include "mainwindow/kit/ZRBasisWidget.h"

#include <QMap>
#include <QPixmap>
#include <QPointer>

class RegisterSearch;
class ResultLegende;
class ResultView2;
class ZRMapManager;

namespace Ui {
class ResultWidget5;
}

// The search result window: two result tables (all maps, the current map) on a stacked widget,
// a hit counter, a search field and the legend of map types and signatures. Owns the register
// search and remembers per scope the key and hit count of its last search.
class ResultWidget5 : public ZRBasisWidget
{
    Q_OBJECT
public:
    enum Scope { AllMaps = 1, CurrentMap = 2 };

    explicit ResultWidget5(QWidget *parent = nullptr);
    ~ResultWidget5() override;

    void startSearch(int scope, const QString &text, bool force);
    RegisterSearch *registerSearch();
    void retranslate();
    void clearResults();
    // The catalogue for the tables and the search (the running edition's when unset).
    void setCatalogue(ZRMapManager *catalogue);
    // The map of the active view, for the current-map scope (the view control's when unset).
    void setCurrentMapId(const QString &id) { currentMapId = id; }

    static QString searchKeyOf(const QString &text);
    // Lays out the signature legend from the economy symbols' group "Items".
    void updateCategoryLegend();
    ResultLegende *legendWindow() const;

    Ui::ResultWidget5 *ui;
    QMap<int, ResultView2 *> resultViews;
    QMap<int, QPixmap> signaturePixmaps;
    QMap<int, QString> signatureNames;
    QMap<int, int> signatureOrder;
    int hitCount = -1;
    QMap<int, int> hitCounts;
    int signatureCount = -1;

signals:
    void signalChangeMapView(const QString &mapId);

public slots:
    void slotLegendeClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString activeMapId() const;

    QPointer<ResultLegende> m_legendWindow;
    RegisterSearch *searchObject = nullptr;
    ZRMapManager *mapCatalogue = nullptr;
    QString currentMapId;
};
