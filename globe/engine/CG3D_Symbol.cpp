/*
 * Prepares a symbol's part of a picture sheet in two forms: SetTextureRect turns the pixel
 * rectangle into texture coordinates, and GetSymbolData copies the same rectangle out of the kept
 * pixels. The sheet and its size must be set before SetTextureRect runs, since a sheet assigned
 * later does not change the coordinates.
 */
#include "engine/CG3D_Symbol.h"

#include "util/CDataRect.h"

#include <cstring>

CDataRect *CG3D_Symbol::GetSymbolData() const
{
    if (!mTexture || !mTexture->mTextureData)
        return nullptr;
    const CDataRect &sheet = *mTexture->mTextureData;
    if (!sheet.mData
        || (sheet.mBits != 8 && sheet.mBits != 16 && sheet.mBits != 24 && sheet.mBits != 32))
        return nullptr;
    // The rectangle comes from a symbol set file; a copy from outside the sheet would read
    // past its pixels.
    if (mX0 < 0 || mY0 < 0 || mX1 <= mX0 || mY1 <= mY0 || mX1 > sheet.mWidth || mY1 > sheet.mHeight)
        return nullptr;
    // Exact, as the depths let through above are whole bytes: 24 bits give 3.
    const size_t bytes = size_t(sheet.mBits / 8);
    const int width = mX1 - mX0, height = mY1 - mY0;
    CDataRect *out = new CDataRect;
    out->mWidth = width;
    out->mHeight = height;
    out->mBits = sheet.mBits;
    out->mData = new unsigned char[size_t(width) * size_t(height) * bytes]();
    const size_t sheetRow = sheet.RowBytes();
    const size_t row = size_t(width) * bytes;
    // Rows are packed in the copy but stepped by RowBytes in the sheet. With 3 bytes per pixel, a
    // rectangle starting at column 75 begins 225 bytes into its row.
    for (int y = 0; y < height; ++y)
        std::memcpy(out->mData + size_t(y) * row,
            sheet.mData + size_t(mY0 + y) * sheetRow + size_t(mX0) * bytes, row);
    return out;
}

void CG3D_Symbol::SetTextureRect(int x0, int y0, int x1, int y1)
{
    mX0 = x0;
    mY0 = y0;
    mX1 = x1;
    mY1 = y1;
    const int w = mTexture ? mTexture->mWidth : 0;
    const int h = mTexture ? mTexture->mHeight : 0;
    // A sheet without size (not loaded) leaves the texture rectangle empty.
    mTu0 = w > 0 ? float(x0) / float(w) : 0.0f;
    mTu1 = w > 0 ? float(x1) / float(w) : 0.0f;
    mTv0 = h > 0 ? float(y0) / float(h) : 0.0f;
    mTv1 = h > 0 ? float(y1) / float(h) : 0.0f;
}
