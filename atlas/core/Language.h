#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The languages the program knows, each with its own name for itself.
QMap<QString, QString> languageTable();
QStringList languageCodes();
QStringList languageNames();
QString languageName(const QString &code);
QString languageCodeForName(const QString &name);
bool isSupportedLanguage(const QString &code);

// The system locale reduced to a code of the table; "en" for any other language.
QString systemLanguageCode();

// Loads Qt's and the program's translations of the language; true when the program's own
// translation was installed.
bool installTranslators(const QString &code);

// The interface language in use (the installer's choice until one is set), and its switch.
QString currentLanguage();
// The text a new text item shows until the user types, in the interface language.
QString textPlaceholder();
bool setLanguage(const QString &code);
