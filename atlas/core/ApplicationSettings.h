#pragma once

#include "core/Settings.h"

// The top level of the settings file: interface style and language code, with their defaults.
class ApplicationSettings : public Settings
{
    Q_OBJECT
public:
    ApplicationSettings();

    QString languageCode() const;
    void setLanguageCode(const QString &code);
    QString interfaceStyle() const;
    void setInterfaceStyle(const QString &style);
};
