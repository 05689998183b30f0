// A symbol definition: one pictogram cut out of a picture sheet, with its ids, scales and
// texture rectangle; and the sheet itself, a GL texture that keeps its pixels for the dialogs.
#pragma once

#include "gl/CGL_Texture.h"

#include <string>

class CDataRect;

class CG3D_SymbolTexture : public CGL_Texture
{
public:
    // The GL texture outlives the record: sheets are shared by every symbol cut from them.
    CG3D_SymbolTexture() { mKeep = true; }

    CDataRect *mTextureData = nullptr; // kept pixels, blue before red; not owned
    int mIndex = 0;
};

class CG3D_Symbol
{
public:
    // The symbol's picture as a new record with its own new[] pixels (the caller owns both);
    // null without a sheet, without kept pixels, or when the rectangle does not lie inside
    // the sheet.
    CDataRect *GetSymbolData() const;
    // Stores the pixel rectangle and derives the texture rectangle from the sheet's size.
    void SetTextureRect(int x0, int y0, int x1, int y1);

    int mId = 0;
    float mBaseScale = 1.0f;
    float mIconScale = 1.0f;
    int mSymbolType = 3;
    int mLinkType = 0;
    std::string mName;
    std::string mText;
    int mX0 = 0, mY0 = 0, mX1 = 0, mY1 = 0;
    float mTu0 = 0, mTv0 = 0, mTu1 = 0, mTv1 = 0;
    CG3D_SymbolTexture *mTexture = nullptr; // not owned
};
