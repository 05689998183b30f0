// The RAro3Z build of the image library, for the 3D terrain engine.
#pragma once

#undef IMAGELIB_RARO3Z
#define IMAGELIB_RARO3Z 1
#include "imagelib/AnsiText.h"
#include "imagelib/CDataRect.h"
#include "imagelib/CFileIO.h"
#include "imagelib/CGraflib.h"
#include "imagelib/CGraflibJpeg.h"
#include "imagelib/CGraflibPng.h"
#include "imagelib/CGraflibTga.h"
#include "imagelib/Map3dLog.h"
#include "imagelib/StringTools.h"
#undef IMAGELIB_RARO3Z
#define IMAGELIB_RARO3Z 0
