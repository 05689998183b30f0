// A symbol placed on the globe: lying flat as a textured quad that turns and scales with the
// globe (3D), or drawn upright in screen space over its anchor (2D).
#pragma once

#include <string>

class CG3D_Engine;
class CG3D_Symbol;
class CGL_FontTableau;
struct SViewState;

class CG3D_SymbolEntry
{
public:
    enum EFlags {
        FLAG_3D = 0x1,
        FLAG_VERTICES = 0x2,
        FLAG_SELECTED = 0x4,
        FLAG_SCENE = 0x8,
        FLAG_RECT = 0x10,
    };

    CG3D_SymbolEntry() = default;
    // An entry read from a scene; the table numbers it when it first sees it.
    CG3D_SymbolEntry(int symbolId, const double position[3], double scale, double rotation,
        const float limit[2], const std::string &link, const std::string &title,
        const std::string &text, bool mode3d);

    // Entries are the same entry when their serials are.
    bool operator==(const CG3D_SymbolEntry &o) const { return mSerial == o.mSerial; }

    void Draw3D(bool showSelection);
    void CalcScreenRect(CG3D_Engine *engine, double rect[4]);
    void CalcScreenRect(const SViewState &view, double rect[4]);
    void Draw2D(bool showSelection);
    void DrawTitle(CGL_FontTableau *font);
    bool IsVisible2D(float heightKm) const;
    bool IsVisible3D(float heightKm) const;
    // Corners of a 3D entry from its anchor, size and rotation; sets FLAG_VERTICES.
    void CalcVertices();

    int mSerial = 0;
    int mSymbolId = 0;
    CG3D_Symbol *mSymbol = nullptr;
    double mLongitude = 0;
    double mLatitude = 0;
    double mRadius = 0;
    unsigned mFlags = 0;
    double mVertices[4][3] = {};
    double mRect[4] = {};
    double mScale = 1.0;
    double mRotation = 0;
    std::string mLink;
    std::string mTitle;
    std::string mText;
    // A new entry is shown at every camera height until its properties say otherwise.
    float mMinHeight = 0.0f;
    float mMaxHeight = 1.0e9f;
    double mDepth = 0;
};
