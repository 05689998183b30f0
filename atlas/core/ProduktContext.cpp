/*
 * Swaps edition ids in texts and page ids for editions that share pages. Without an application
 * context, or for an edition outside that family, the three replacing functions return their input
 * unchanged.
 */
#include "core/ProduktContext.h"

#include "core/AppContext.h"
#include "core/ProductNumbers.h"

#include <QStringList>

bool isSharedPageProduct()
{
    AppContext *a = AppContext::instance();
    if (!a)
        return false;
    const QString id = a->produkt()->produktId();
    return id.size() >= 5 && id.startsWith(QLatin1String(ProductNumbers::sharedPageFamilyPrefix));
}

QString replaceProduktId(const QString &text, const QString &replacement)
{
    if (!isSharedPageProduct())
        return text;
    // Not null here: isSharedPageProduct() has just returned true, which needs an instance.
    AppContext *a = AppContext::instance();
    return QString(text).replace(a->produkt()->produktId(), replacement);
}

QString sharedPagePathToProduct(const QString &id)
{
    if (!isSharedPageProduct())
        return id;
    AppContext *a = AppContext::instance();
    return QString(id).replace(
        QLatin1String(ProductNumbers::sharedPageEdition), a->produkt()->produktId());
}

QString productPagePathToShared(const QString &id)
{
    if (!isSharedPageProduct())
        return id;
    const QStringList parts = id.split(QLatin1Char('_'));
    // Page 30 itself keeps the member's id; a part that is no number counts 0.
    if (parts.size() == 3 && parts.at(1).toInt() > 30)
        return replaceProduktId(id, QLatin1String(ProductNumbers::sharedPageEdition));
    return id;
}
