#include "browser/BrowserContext.h"

#include "catalogue/ZRMapManager.h"
#include "core/MessageWidget.h"
#include "core/ZRApplication.h"
#include "core/ZRPlattform2.h"
#include "core/ZRProdukt.h"

#include <QCoreApplication>

namespace browser {

ZRApplication *application()
{
    return qobject_cast<ZRApplication *>(QCoreApplication::instance());
}

ZRProdukt *produkt()
{
    ZRApplication *a = application();
    return a ? a->produkt() : nullptr;
}

ZRMapManager *mapManager()
{
    if (ZRMapManager *current = ZRMapManager::current())
        return current;
    ZRProdukt *p = produkt();
    return p ? p->mapManager() : nullptr;
}

ZRViewControl *viewControl()
{
    ZRProdukt *p = produkt();
    return p && p->hasCurrentEdition() ? p->viewControl() : nullptr;
}

QWidget *topWidget()
{
    ZRApplication *a = application();
    return a ? a->plattform()->topWidget() : nullptr;
}

MessageWidget *messages()
{
    ZRApplication *a = application();
    return a ? a->messageWidget() : nullptr;
}

QString themeFolder()
{
    ZRProdukt *p = produkt();
    return p ? p->themeFolder() : QString();
}

QString productPath(int id)
{
    ZRProdukt *p = produkt();
    return p ? p->path(id) : QString();
}

QString userFolder(const QString &name)
{
    ZRProdukt *p = produkt();
    return p ? p->userFolder(name) : QString();
}

} // namespace browser
