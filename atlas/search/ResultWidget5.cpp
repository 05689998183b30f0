#include "search/ResultWidget5.h"

#include "catalogue/Map.h"
#include "core/ZRApplication.h"
#include "core/ZRProdukt.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/SearchLineEdit.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "search/RegisterSearch.h"
#include "search/ResultView2.h"

#include "ui_ResultWidget5.h"

#include <QLineEdit>

namespace {

ZRApplication *app()
{
    return qobject_cast<ZRApplication *>(QCoreApplication::instance());
}

} // namespace

ResultWidget5::ResultWidget5(QWidget *parent)
    : ZRBasisWidget(QStringLiteral("suchergebniswidget"), parent)
    , ui(new Ui::ResultWidget5)
{
    ui->setupUi(this);
    ui->verticalLayout_8->setContentsMargins(5, 5, 5, 5);
    MyUI::instance()->scaleLayouts(findChildren<QLayout *>());
    ui->btnSucheOk->hide();
    ui->wLegende->hide();

    const std::pair<int, MultisortTableView *> tables[]
        = {{AllMaps, ui->tvAllMaps}, {CurrentMap, ui->tvCurrentMap}};
    for (const auto &t : tables) {
        auto *view = new ResultView2;
        view->setTableView(t.second);
        connect(view, &ResultView2::signalChangeMapView, this, &ResultWidget5::signalChangeMapView);
        resultViews.insert(t.first, view);
    }
    retranslate();
}

ResultWidget5::~ResultWidget5()
{
    qDeleteAll(resultViews);
    delete searchObject;
    delete ui;
}

QString ResultWidget5::searchKeyOf(const QString &text)
{
    QString key = text;
    if (!key.isEmpty())
        key[0] = key.at(0).toUpper();
    return key;
}

RegisterSearch *ResultWidget5::registerSearch()
{
    if (!searchObject) {
        searchObject = new RegisterSearch;
        if (mapCatalogue)
            searchObject->setCatalogue(mapCatalogue);
    }
    return searchObject;
}

void ResultWidget5::setCatalogue(ZRMapManager *catalogue)
{
    mapCatalogue = catalogue;
    for (ResultView2 *view : qAsConst(resultViews))
        view->setCatalogue(catalogue);
    if (searchObject)
        searchObject->setCatalogue(catalogue);
}

QString ResultWidget5::activeMapId() const
{
    if (!currentMapId.isEmpty())
        return currentMapId;
    ZRApplication *a = app();
    ZRViewControl *control = a && a->produkt() ? a->produkt()->viewControl() : nullptr;
    ZRViewObject *view = control ? control->activeView() : nullptr;
    if (!view || view->mapId().isEmpty())
        return QStringLiteral("default");
    return view->mapId();
}

void ResultWidget5::startSearch(int scope, const QString &text, bool force)
{
    bool isNumber = false;
    text.toInt(&isNumber, 10);
    if (isNumber)
        return;
    ResultView2 *table = resultViews.value(scope);
    if (!table)
        return;
    const QString key = searchKeyOf(text);
    if (!force && table->searchKey == key) {
        hitCount = hitCounts.value(scope, 0);
        ui->lblSearchCounter->setText(tr("%1 Treffer").arg(hitCount));
        return;
    }
    if (!force)
        table->searchKey = key;
    QStringList registerIds;
    if (scope == CurrentMap)
        registerIds << activeMapId();
    const SearchResults *results = registerSearch()->search(text, registerIds, scope != CurrentMap);
    const int n = table->fill(results);
    hitCounts.insert(scope, n);
    hitCount = n;
    ui->lblSearchCounter->setText(tr("%1 Treffer").arg(n));
}

void ResultWidget5::retranslate()
{
    ui->retranslateUi(this);
    ui->searchLine->lineEdit()->setPlaceholderText(
        QCoreApplication::translate("ResultWidget5", "Suchbegriff oder Seitenzahl"));
    ui->searchLine->retranslate();
    if (hitCount >= 0 && !ui->lblSearchCounter->text().isEmpty())
        ui->lblSearchCounter->setText(tr("%1 Treffer").arg(hitCount));
    for (ResultView2 *view : qAsConst(resultViews))
        view->retranslate();
}

void ResultWidget5::clearResults()
{
    for (ResultView2 *view : qAsConst(resultViews))
        view->clear();
}
