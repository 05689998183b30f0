// Small values the main widget exchanges with its dialogs, server clients and outside inputs.
#pragma once

// Language of the program: column of the text table, texts of the dialogs.
enum ELanguage { ELANGUAGE_GERMAN = 0, ELANGUAGE_ENGLISH = 1 };

// The atlas codes of the sample edition (the default atlas) and of the English-language edition
// (the "World atlas (English)" of the server's atlas set and of the login's "EN21" code).
constexpr unsigned kDefaultAtlasCode = 900100;
constexpr unsigned kEnglishAtlasCode = 623517;
// The edition's second atlas, offered beside the default one when a login names none.
constexpr unsigned kSecondAtlasCode = 623501;

// What a click on a town opens on the web.
enum ELinkMode {
    ELINK_LEXICON = 1,
    ELINK_SEARCHENGINE = 2,
    ELINK_MAP = 3,
    ELINK_WEATHER = 4,
    ELINK_CHANGETOWN = 5
};

// Kind of a scene in the scene lists: the user's own or one of the publisher's.
enum ESzeneType { ESZENE_USER = 0, ESZENE_VELTMAR = 1 };

// Globe landscape: the look of the base globe and of its tiles.
enum ELandscape { ELANDSCAPE_PHYSICAL = 0, ELANDSCAPE_SATELLITE = 1, ELANDSCAPE_PHYSICAL2 = 2 };

// Stereo display of the globe.
enum EStereoMode { ESTEREO_OFF = 0, ESTEREO_REDCYAN = 1 };

// A position on or above the globe: longitude, latitude in degrees and height.
template <typename T> struct CG3D_Position
{
    T x = 0;
    T y = 0;
    T z = 0;
};

// The main widget's start record. Dialogs keep a pointer to it and read its words when they
// need them, as some (the local-scene mode) change at the login, after the dialogs are made.
struct STPX_Context
{
    int mFlags = 0;
    bool mAnaglyphOn = false;
    bool mTownsShown = true;
    bool mNightViewOn = false;
    int mAtlasNumber = 0;
    int mLanguage = ELANGUAGE_ENGLISH;
    int mWhiteboardMode = 0;
    int mAppMode = 1; // the start screen
    // Non-zero when the user's own scenes live in the local scene folder, not on the server.
    int mLocalSceneMode = 0;
};
