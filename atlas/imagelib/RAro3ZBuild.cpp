// The RAro3Z build: the library's sources once more, inside namespace RAro3Z.
#undef IMAGELIB_RARO3Z
#define IMAGELIB_RARO3Z 1

#include "CDataRect.cpp"
#include "CFileIO.cpp"
#include "CGraflib.cpp"
#include "CGraflibJpeg.cpp"
#include "CGraflibPng.cpp"
#include "CGraflibTga.cpp"
#include "StringTools.cpp"
