/*
 * Forwards each request to the application, the current edition or the shell hooks and keeps no
 * state, so an answer can change from call to call and should not be stored.
 */
#include "browser/BrowserContext.h"

#include "catalogue/ZRMapManager.h"
#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/ProduktContext.h"
#include "core/ShellHooks.h"

#include <QCoreApplication>

namespace browser {

AppContext *application()
{
    return AppContext::instance();
}

ProduktContext *produkt()
{
    return AppContext::currentProdukt();
}

ZRMapManager *mapManager()
{
    // The current map manager wins; the edition's own is only the fallback.
    if (ZRMapManager *current = ZRMapManager::current())
        return current;
    ProduktContext *p = AppContext::currentProdukt();
    return p ? p->mapManager() : nullptr;
}

ZRViewControl *viewControl()
{
    ProduktContext *p = AppContext::currentProdukt();
    // A product without a current edition counts as having no view control, so callers get null in
    // both cases.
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
    ProduktContext *p = AppContext::currentProdukt();
    return p ? p->themeFolder() : QString();
}

QString productPath(int id)
{
    ProduktContext *p = AppContext::currentProdukt();
    return p ? p->path(id) : QString();
}

QString userFolder(const QString &name)
{
    ProduktContext *p = AppContext::currentProdukt();
    return p ? p->userFolder(name) : QString();
}

} // namespace browser
