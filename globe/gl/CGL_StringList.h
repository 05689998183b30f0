// A list of place labels: the SLST label list file, visibility for the camera distance and
// the segments on screen, drawing, hit tests, queries and editing.
#pragma once

#include "gl/CGL_TextString.h"
#include "util/CSegment.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CGL_TableauList;

// A label's text without the map dot and the blanks around it (Latin-1 bytes).
std::string LabelName(const CGL_TextString &label);

// A place that another layer names already, by name (as LabelName gives it), at its
// longitude and latitude in degrees.
struct SNamedPlace
{
    double mLon = 0, mLat = 0;
};
using NamedPlaces = std::multimap<std::string, SNamedPlace>;

// Where a label puts its place: the map dot of a town's name, else the middle of its text.
bool LabelPlace(const CGL_TextString &label, double *lon, double *lat);

class CGL_StringList
{
public:
    void SetParams(CGL_LabelEngine *engine, double baseRadius, double sphereRadius, int firstId,
        unsigned kind);
    // Appends the labels of an SLST image; stops at the first label the data does not hold
    // whole. False for a wrong version (after its message box) or a list not set up.
    bool Load(
        const unsigned char *data, size_t size, const CGL_TableauList &tableaux, double distance);
    bool LoadFile(const char *path, const CGL_TableauList &tableaux, double distance);
    void Save(std::string &out, double scale) const;
    bool SaveFile(const char *path, double scale) const;

    CGL_TextString *AddString(const char *text, CGL_FontTableau *font, double lon, double lat,
        double altitude, double size, double rotation, bool colour);
    void CheckVisible(const std::set<CSegment> &segments, int level, double distance, double scale);
    // Draws the visible labels, except those that name a place of namedElsewhere: the same
    // name (the text without the map dot) on the same place, which another layer names already.
    void Draw(const NamedPlaces *namedElsewhere = nullptr);
    void DrawColorCodes() const;
    CGL_TextString *StringClicked(const CGL_LabelEngine &engine, int x, int y);
    // The label shown under the window point, without selecting it.
    CGL_TextString *StringAt(const CGL_LabelEngine &engine, int x, int y) const;
    void Clear();
    void RemoveLast();
    bool HighlightLabel(int id, bool on);
    bool GetLabelPosition(int id, double *lon, double *lat);
    const char *GetLabelText(int id) const;
    bool GetLabelCategoryName(int id, std::string &name) const;
    int GetLabelMinAltitude(int id) const;
    int FindLabels(std::vector<CGL_TextString *> &out, const char *search) const;
    void SetCategoryVisible(int category, bool on);
    void CollectVisibleCategories(std::set<int> &categories) const;
    void ShowCategories(const std::set<int> &categories);
    void SetCategoryFont(int category, CGL_FontTableau *font);
    void ReplaceFont(const CGL_FontTableau *a, CGL_FontTableau *b);
    int SetScale(double factor);
    void GetStrings(std::vector<SUserString> &out) const;

    void SelectOnly(CGL_TextString *label);
    void DeselectAll();
    void ResizeSelected(double factor);
    CGL_TextString *GetSelected() const;
    bool UnhighlightLabel(int id);
    void RemoveSelected();
    CGL_TextString *FindById(int id) const;
    CGL_TextString *FindByColorCode(const unsigned char code[3]) const;
    void SwitchAllOn();
    bool ClearHighlights();
    void RecalcAll(double distance, double scale);
    void RebuildAll();

    size_t Count() const { return TextList.size(); }
    CGL_TextString *At(size_t i) const { return TextList[i].get(); }

    bool mFlipped = false;
    bool mInitialized = false;
    std::vector<std::unique_ptr<CGL_TextString>> TextList;
    int mNextId = 100000;
    bool mWholeLabelMode = false;
    STextVertexParams mParams;
    std::vector<CGL_TextString *> mVisibleVec;
    // The labels the last Draw drew.
    std::vector<CGL_TextString *> mDrawnVec;
    unsigned mKind = 0;
    double mScale = 1.0;
};
