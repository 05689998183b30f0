#pragma once

#include <QString>
#include <memory>

class ClientConfig;
class QButtonGroup;
class Settings;

// The program-wide options in the group "optionen/plattform" of the settings file.
class AppOptions
{
public:
    AppOptions();
    ~AppOptions();

    void load(bool settingsFileExists);
    // False when the settings file could not be written (it then keeps its old contents).
    bool save();
    void setDefaults();
    void setFirstStartDefaults();

    Settings *settings();
    ClientConfig *clientConfig();

    bool openLastScene() const { return lastScene; }
    bool openLastMap() const { return lastmap; }
    bool autoUpdate() const { return autoupdate; }
    bool browserStartup() const { return browserstartup; }
    QString bundesland() const { return m_bundesland; }
    bool isBavaria() const;

    void setButtonGroup(QButtonGroup *group) { buttonGroup = group; }
    bool isChecked(int id) const;

    bool lastScene = false;
    bool lastmap = false;
    bool autoupdate = false;
    bool autoumappdate = false;
    bool browserstartup = false;
    QString m_bundesland;
    QString language;
    bool saveOnExit = true;

private:
    std::unique_ptr<Settings> m_settings;
    QButtonGroup *buttonGroup = nullptr;
    std::unique_ptr<ClientConfig> m_clientConfig;
};
