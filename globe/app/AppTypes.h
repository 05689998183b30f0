// Small values the main widget exchanges with its dialogs, server clients and outside inputs.
#pragma once

// Language of the program: column of the text table, texts of the dialogs.
enum ELanguage { ELANGUAGE_GERMAN = 0, ELANGUAGE_ENGLISH = 1 };

// A position on or above the globe: longitude, latitude in degrees and height.
template <typename T> struct CG3D_Position
{
    T x = 0;
    T y = 0;
    T z = 0;
};
