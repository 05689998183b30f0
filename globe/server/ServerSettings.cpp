/*
 * Keeps the program's one settings record and the proxy variables, and lays values from a
 * configuration over the record. LoadServerSettings changes a field only when the configuration
 * holds a usable value for it, so a default or an earlier load stays in force otherwise.
 * ServerSettings hands out the live record by reference, so a later load or reset shows through a
 * reference taken before.
 */
#include "server/ServerSettings.h"

#include "util/CConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

int gProxyMode = 0;
std::string gProxyHost;
int gProxyPort = 0;
std::string gProxyUser;
std::string gProxyPassword;

namespace {

SServerSettings gSettings;

// An absent key, an entry of another type and an empty text leave *value as it was, so an empty
// entry cannot blank out a host.
void takeText(const CConfig &config, const char *name, std::string *value)
{
    std::string text;
    if (config.GetString(name, &text) && !text.empty())
        *value = text;
}

} // namespace

SServerSettings &ServerSettings()
{
    return gSettings;
}

void ResetServerSettings()
{
    // Assigning over the record keeps references to it valid. The proxy variables are not reset.
    gSettings = SServerSettings();
}

void LoadServerSettings(const CConfig &config)
{
    takeText(config, "SERVER_DATA", &gSettings.mDataHost);
    takeText(config, "SERVER_MAPS", &gSettings.mMapsHost);
    takeText(config, "SERVER_CATALOGUE", &gSettings.mCatalogueHost);
    takeText(config, "SERVER_OVERLAY", &gSettings.mOverlayHost);
    takeText(config, "SERVER_ACCOUNT", &gSettings.mAccountHost);
    takeText(config, "SERVER_HELP", &gSettings.mHelpHost);
    takeText(config, "SERVER_AERIAL", &gSettings.mAerialHost);
    takeText(config, "AERIAL_APP_ID", &gSettings.mAerialAppId);
    takeText(config, "AERIAL_APP_CODE", &gSettings.mAerialAppCode);
    takeText(config, "CATALOGUE_SIGNWORD", &gSettings.mCatalogueSignWord);
    takeText(config, "LOOKUP_LEXICON_DE", &gSettings.mLexiconHostDe);
    takeText(config, "LOOKUP_LEXICON_EN", &gSettings.mLexiconHostEn);
    takeText(config, "LOOKUP_SEARCH_DE", &gSettings.mSearchHostDe);
    takeText(config, "LOOKUP_SEARCH_EN", &gSettings.mSearchHostEn);
    takeText(config, "LOOKUP_MAP", &gSettings.mMapServiceHost);
    takeText(config, "LOOKUP_WEATHER", &gSettings.mWeatherHost);
    takeText(config, "LOOKUP_TOWNPAGE", &gSettings.mTownPageHost);
    std::string caFile;
    // Unlike in takeText, an empty text is taken over here, because an empty path has a meaning of
    // its own.
    if (config.GetString("LOGIN_CA_FILE", &caFile)) {
        // A relative certificate path belongs to the program's folder, wherever the program was
        // started from, like the rest of its data; an absolute one stays.
        const QString path = QFile::decodeName(caFile.c_str());
        // applicationDirPath needs the application object; without one a relative path is stored
        // unchanged. With the program in /opt/globe, "certs/../ca.pem" becomes
        // "/opt/globe/ca.pem".
        if (!path.isEmpty() && QDir::isRelativePath(path) && QCoreApplication::instance())
            caFile = QFile::encodeName(
                QDir::cleanPath(
                    QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(path)))
                         .toStdString();
        gSettings.mLoginCaFile = caFile;
    }
    int value = 0;
    // The long long factor keeps a large limit from overflowing int: 4194304 KB gives 4294967296
    // bytes. Zero and negative numbers keep the limit in force.
    if (config.GetInt("REPLY_LIMIT_KB", &value) && value > 0)
        gSettings.mReplyLimit = 1024LL * value;
    // Zero is a valid choice here, so only the presence of the key counts.
    if (config.GetInt("EDITOR_MODE", &value))
        gSettings.mEditorModeAllowed = value != 0;
    if (config.GetInt("HTTP_IDLE_TIMEOUT_MS", &value) && value > 0)
        gSettings.mHttpIdleTimeoutMs = value;
    if (config.GetInt("TRANSFER_IDLE_MS", &value) && value > 0)
        gSettings.mTransferIdleMs = value;
    if (config.GetInt("VERSION_TIMEOUT_MS", &value) && value > 0)
        gSettings.mVersionTimeoutMs = value;
}
