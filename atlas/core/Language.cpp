/*
 * Keeps the table of supported languages, picks one and installs its translations. setLanguage()
 * is the switch: it takes the given or the configured code, has installTranslators() load three
 * files, and on success stores the code in a cache that currentLanguage() reads. Until then
 * currentLanguage() fills the cache from the registry. The translators and the cache are shared
 * statics without a lock.
 */
#include "core/Language.h"

#include "core/ApplicationSettings.h"
#include "core/RegistryAccess.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// QMap sorts by code, so languageCodes() and languageNames() come in the same order and an index
// into one fits the other.
const QMap<QString, QString> &table()
{
    static const QMap<QString, QString> languages = {
        {QStringLiteral("ar"), QStringLiteral("العربية")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("es"), QStringLiteral("español")},
        {QStringLiteral("fa"), QStringLiteral("فارسی")},
        {QStringLiteral("fi"), QStringLiteral("suomi")},
        {QStringLiteral("fr"), QStringLiteral("français")},
        {QStringLiteral("he"), QStringLiteral("עברית")},
        {QStringLiteral("hu"), QStringLiteral("magyar nyelv")},
        {QStringLiteral("it"), QStringLiteral("Italiano")},
        {QStringLiteral("pl"), QStringLiteral("Polski")},
        {QStringLiteral("ro"), QStringLiteral("română")},
        {QStringLiteral("ru"), QStringLiteral("Русский")},
        {QStringLiteral("sv"), QStringLiteral("svenska")},
        {QStringLiteral("tr"), QStringLiteral("Türkçe")},
        {QStringLiteral("zh_CN"), QStringLiteral("简体字")},
        {QStringLiteral("zh_TW"), QStringLiteral("簡體字")},
    };
    return languages;
}

// The application keeps only a pointer to an installed translator, so each one is a static that
// outlives the call.
QTranslator &installedQtTranslator()
{
    static QTranslator translator;
    return translator;
}

QTranslator &resourceQtTranslator()
{
    static QTranslator translator;
    return translator;
}

QTranslator &programTranslator()
{
    static QTranslator translator;
    return translator;
}

// Takes the translator out first, so after a failed load it stays uninstalled and the previous
// language's texts are gone.
bool reload(QTranslator &translator, const QString &file)
{
    QCoreApplication::removeTranslator(&translator);
    const bool loaded = translator.load(file);
    if (loaded)
        QCoreApplication::installTranslator(&translator);
    return loaded;
}

} // namespace

QMap<QString, QString> languageTable()
{
    return table();
}

QStringList languageCodes()
{
    return table().keys();
}

QStringList languageNames()
{
    return table().values();
}

QString languageName(const QString &code)
{
    return table().value(code);
}

QString languageCodeForName(const QString &name)
{
    for (auto it = table().constBegin(); it != table().constEnd(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    return QString();
}

bool isSupportedLanguage(const QString &code)
{
    return table().contains(code);
}

QString systemLanguageCode()
{
    QString name = QLocale::system().name();
    // Only these two Chinese locales keep their region: "de_AT" becomes "de", while "zh_HK"
    // becomes "zh", which is not in the table and ends as "en".
    if (name != QLatin1String("zh_CN") && name != QLatin1String("zh_TW"))
        name = name.section(QLatin1Char('_'), 0, 0);
    if (!isSupportedLanguage(name))
        name = QStringLiteral("en");
    return name;
}

bool installTranslators(const QString &code)
{
    if (!isSupportedLanguage(code))
        return false;
    // Qt asks the translator installed last first, so the program's texts win over both Qt files.
    // The results of those two are ignored, as a missing Qt file does not count as failure.
    reload(installedQtTranslator(),
        QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QStringLiteral("/qt_") + code
            + QStringLiteral(".qm"));
    reload(resourceQtTranslator(), QStringLiteral(":/lang/qt_") + code + QStringLiteral(".qm"));
    return reload(programTranslator(), QStringLiteral(":/lang/zr_") + code + QStringLiteral(".qm"));
}

namespace {

QString &languageCache()
{
    static QString cache;
    return cache;
}

} // namespace

QString currentLanguage()
{
    QString &cache = languageCache();
    // The registry is read once. A failed read or a value other than 1 gives German.
    if (cache.isEmpty()) {
        RegistryAccess registry;
        quint32 value = 0;
        const bool read = registry.readNumber(
            HKEY_LOCAL_MACHINE, "SOFTWARE\\Pixmont GmbH\\PEL", "InstallerLanguage", &value);
        cache = (read && value == 1) ? QStringLiteral("en") : QStringLiteral("de");
    }
    return cache;
}

QString textPlaceholder()
{
    return currentLanguage() == QLatin1String("de") ? QStringLiteral("Hier Text eingeben..")
                                                    : QStringLiteral("Enter text here..");
}

bool setLanguage(const QString &code)
{
    QString wanted = code;
    if (wanted.isEmpty())
        wanted = ApplicationSettings().languageCode();
    if (!installTranslators(wanted))
        return false;
    // Stored only after success, so currentLanguage() does not name a language whose program texts
    // failed to load.
    languageCache() = wanted;
    return true;
}
