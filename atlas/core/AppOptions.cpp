/*
 * Carries the program-wide options between public members and the settings file. load() fills the
 * members, or sets first-start values when there is no file, and then applies the language; save()
 * writes them back. The settings and the client configuration are created on first use and belong
 * to this object.
 */
#include "core/AppOptions.h"

#include "core/ClientConfig.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "imagelib/PictureLimit.h"

#include <QAbstractButton>
#include <QButtonGroup>

AppOptions::AppOptions() = default;
// Defined here because the header only declares Settings and ClientConfig, and the unique_ptr
// members need the complete types to delete them.
AppOptions::~AppOptions() = default;

Settings *AppOptions::settings()
{
    if (!m_settings)
        m_settings = std::make_unique<Settings>(QStringLiteral("optionen"));
    return m_settings.get();
}

ClientConfig *AppOptions::clientConfig()
{
    if (!m_clientConfig)
        m_clientConfig = std::make_unique<ClientConfig>();
    return m_clientConfig.get();
}

void AppOptions::load(bool settingsFileExists)
{
    if (settingsFileExists) {
        Settings *s = settings();
        // settings() hands out the same object each time, so each beginGroup() needs its
        // endGroup(), or later keys would land in this group.
        s->beginGroup(QStringLiteral("plattform"));
        lastmap = s->value(QStringLiteral("lastmap")).toBool();
        lastScene = s->value(QStringLiteral("lastScene")).toBool();
        autoupdate = s->value(QStringLiteral("autoupdate")).toBool();
        autoumappdate = s->value(QStringLiteral("autoumappdate")).toBool();
        // Derived, not read: with lastScene stored as true, browserstartup becomes false.
        browserstartup = !lastScene;
        m_bundesland = s->value(QStringLiteral("bundesland")).toString();
        language = s->value(QStringLiteral("language")).toString();
        // The largest picture side any reader decodes; a damaged file cannot ask for more.
        PictureLimit::setMaxSide(
            s->value(QStringLiteral("maxPictureSide"), PictureLimit::kDefaultMaxSide).toInt());
        s->endGroup();
        // Earlier releases kept the chooser's answer beside the group; it is taken over once.
        if (m_bundesland.isEmpty())
            m_bundesland = s->value(QStringLiteral("bundesland")).toString();
    } else {
        setFirstStartDefaults();
    }
    setLanguage(language);
}

bool AppOptions::save()
{
    // Saving switched off counts as success, so false always means a failed write.
    if (!saveOnExit)
        return true;
    Settings *s = settings();
    s->beginGroup(QStringLiteral("plattform"));
    s->setValue(QStringLiteral("lastmap"), lastmap);
    s->setValue(QStringLiteral("lastScene"), lastScene);
    s->setValue(QStringLiteral("autoupdate"), autoupdate);
    s->setValue(QStringLiteral("autoumappdate"), autoumappdate);
    s->setValue(QStringLiteral("browserstartup"), browserstartup);
    s->setValue(QStringLiteral("bundesland"), m_bundesland);
    // Takes the language in use, which may differ from the member that load() filled.
    s->setValue(QStringLiteral("language"), currentLanguage());
    s->endGroup();
    return m_settings->syncChecked();
}

void AppOptions::setDefaults()
{
    lastScene = false;
    lastmap = false;
    autoupdate = true;
    autoumappdate = true;
    browserstartup = true;
}

// Differs from setDefaults() in turning lastScene and lastmap on and in adopting the current
// language.
void AppOptions::setFirstStartDefaults()
{
    lastScene = true;
    lastmap = true;
    autoupdate = true;
    autoumappdate = true;
    browserstartup = true;
    language = currentLanguage();
}

// An empty state name, with no choice stored yet, counts as Bavaria.
bool AppOptions::isBavaria() const
{
    return m_bundesland == QLatin1String("Bayern") || m_bundesland.isEmpty();
}

// Without a button group, or for an id the group does not know, the answer is true.
bool AppOptions::isChecked(int id) const
{
    if (!buttonGroup)
        return true;
    QAbstractButton *button = buttonGroup->button(id);
    return button ? button->isChecked() : true;
}
