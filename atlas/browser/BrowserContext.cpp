#include "browser/BrowserContext.h"

#include "catalogue/ZRMapManager.h"
#include "core/Messages.h"
#include "core/ShellHooks.h"
#include "shell/ZRApplication.h"
#include "shell/ZRProdukt.h"

#include <QCoreApplication>

namespace browser {

ZRApplication *application()
{
    return ZRApplication::instance();
}

ZRProdukt *produkt()
{
    return ZRApplication::currentProdukt();
}

ZRMapManager *mapManager()
{
    if (ZRMapManager *current = ZRMapManager::current())
        return current;
    ZRProdukt *p = ZRApplication::currentProdukt();
    return p ? p->mapManager() : nullptr;
}

ZRViewControl *viewControl()
{
    ZRProdukt *p = ZRApplication::currentProdukt();
    return p && p->hasCurrentEdition() ? p->viewControl() : nullptr;
}

QWidget *topWidget()
{
    return ShellHooks::topWidget();
}

Messages::Box *messages()
{
    return Messages::shared();
}

QString themeFolder()
{
    ZRProdukt *p = ZRApplication::currentProdukt();
    return p ? p->themeFolder() : QString();
}

QString productPath(int id)
{
    ZRProdukt *p = ZRApplication::currentProdukt();
    return p ? p->path(id) : QString();
}

QString userFolder(const QString &name)
{
    ZRProdukt *p = ZRApplication::currentProdukt();
    return p ? p->userFolder(name) : QString();
}

} // namespace browser
