#include "core/AppContext.h"

#include "core/ProduktContext.h"

#include <QCoreApplication>

AppContext *AppContext::instance()
{
    // The application object is a QObject first; the context is a second base of it.
    return dynamic_cast<AppContext *>(QCoreApplication::instance());
}

ProduktContext *AppContext::currentProdukt()
{
    AppContext *a = instance();
    return a ? a->produkt() : nullptr;
}

MainWindowHost *AppContext::currentMainWindow()
{
    ProduktContext *p = currentProdukt();
    return p && p->hasSkinManager() ? p->skinManager() : nullptr;
}
