/*
 * Supplies typed access to interface style and language code on top of Settings. The constructor
 * registers a default for both, so the getters have a value to fall back on before anything is
 * stored.
 */
#include "core/ApplicationSettings.h"

#include "core/Language.h"

#include <QStyleFactory>

namespace {
// The style list is asked for once, on first use, and kept for the program's run.
const QStringList &availableStyles()
{
    static const QStringList styles = QStyleFactory::keys();
    return styles;
}
} // namespace

ApplicationSettings::ApplicationSettings()
    : Settings(QString())
{
    // Compared without regard to case, so a key spelled "Cleanlooks" matches too.
    const bool cleanlooks
        = availableStyles().contains(QStringLiteral("cleanlooks"), Qt::CaseInsensitive);
    setDefault(QStringLiteral("InterfaceStyle"),
        cleanlooks ? QStringLiteral("cleanlooks") : QStringLiteral("plastique"));
    setDefault(QStringLiteral("LanguageCode"), systemLanguageCode());
}

QString ApplicationSettings::languageCode() const
{
    return value(QStringLiteral("LanguageCode")).toString();
}

void ApplicationSettings::setLanguageCode(const QString &code)
{
    setValue(QStringLiteral("LanguageCode"), code);
}

QString ApplicationSettings::interfaceStyle() const
{
    return value(QStringLiteral("InterfaceStyle")).toString();
}

void ApplicationSettings::setInterfaceStyle(const QString &style)
{
    setValue(QStringLiteral("InterfaceStyle"), style);
}
