// Hosts, keys and limits of the globe's server traffic, and the program-wide proxy login.
// Every value is a setting with a built-in default; the program start may replace them from
// its configuration (LoadServerSettings). Keys and passwords here are never logged.
#pragma once

#include <string>

class CConfig;

struct SServerSettings
{
    std::string mDataHost = "daten.sphaerix.example"; // version info, towns, files, tiles
    std::string mMapsHost = "karten.sphaerix.example"; // the widget's second server host
    std::string mCatalogueHost = "katalog.sphaerix.example";
    std::string mOverlayHost = "karten.sphaerix.example";
    std::string mAccountHost = "konto.sphaerix.example"; // login, file and scene service
    std::string mHelpHost = "www.sphaerix.example";
    std::string mAerialHost = "luftbild.tiles.example"; // the outside aerial-imagery service
    std::string mAerialAppId = "r4Tw8Bq2LzYk5Vn0PxGs";
    std::string mAerialAppCode = "q7Ht2Wd9Fs_Kc4Rm8Jb1Xn";
    // Shared with the catalogue server; signs requests and is never sent.
    std::string mCatalogueSignWord = "Gl0bus7KartenWelt4Atlas";
    // Replies with a larger body fail like a network error.
    long long mReplyLimit = 64LL * 1024 * 1024;
    // Web pages of a clicked town (scheme "https://" unless the value names http or https).
    std::string mLexiconHostDe = "de.wikipedia.org";
    std::string mLexiconHostEn = "en.wikipedia.org";
    std::string mSearchHostDe = "www.google.de";
    std::string mSearchHostEn = "www.google.com";
    std::string mMapServiceHost = "maps.google.com";
    std::string mWeatherHost = "www.wetter.com";
    std::string mTownPageHost = "www.sphaerix.example";
    // PEM file of further certificate authorities the login trusts; empty: the system's only.
    std::string mLoginCaFile;
    // Whether a user name ending in "#red" may switch on the editorial mode.
    bool mEditorModeAllowed = true;
    // A connection to the local HTTP interface that sends no complete request line within
    // this time is closed, so idle clients cannot hold sockets open for ever.
    int mHttpIdleTimeoutMs = 10000;
    // A request of the server clients during which no byte moves for this long fails like a
    // network error, so a stalled server cannot keep the program waiting for ever.
    int mTransferIdleMs = 30000;
    // The start screen waits for the version answer: it fails when it is not complete within
    // this time, even from a server that sends a byte now and then.
    int mVersionTimeoutMs = 60000;
};

SServerSettings &ServerSettings();
void ResetServerSettings();

// Reads the keys that are present: "SERVER_DATA", "SERVER_MAPS", "SERVER_CATALOGUE",
// "SERVER_OVERLAY", "SERVER_ACCOUNT", "SERVER_HELP", "SERVER_AERIAL", "AERIAL_APP_ID",
// "AERIAL_APP_CODE", "CATALOGUE_SIGNWORD", "LOGIN_CA_FILE", "LOOKUP_LEXICON_DE",
// "LOOKUP_LEXICON_EN", "LOOKUP_SEARCH_DE", "LOOKUP_SEARCH_EN", "LOOKUP_MAP", "LOOKUP_WEATHER",
// "LOOKUP_TOWNPAGE" (texts), "REPLY_LIMIT_KB", "EDITOR_MODE", "HTTP_IDLE_TIMEOUT_MS",
// "TRANSFER_IDLE_MS" and "VERSION_TIMEOUT_MS" (integers). A relative "LOGIN_CA_FILE" is taken
// from the program's folder.
void LoadServerSettings(const CConfig &config);

// The proxy in force, as the login last applied it; the server clients answer a proxy's
// question for credentials with it. Empty or 0 at program start.
extern int gProxyMode;
extern std::string gProxyHost;
extern int gProxyPort;
extern std::string gProxyUser;
extern std::string gProxyPassword;
