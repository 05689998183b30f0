// The engine's label manager: the label fonts, the layout labels of the user's language and
// a list of the user's own labels, with font switching and editing of the selected label.
#pragma once

#include "gl/CGL_StringList.h"
#include "gl/CGL_TableauList.h"

#include <memory>
#include <set>
#include <string>

class CGL_FontTableau;
class CGL_LabelEngine;

class CGL_StringListInterface
{
public:
    CGL_StringListInterface();
    ~CGL_StringListInterface();

    // Data folder holding "Resource1x"; the engine sets it before Init.
    void SetDataFolder(const std::string &folder) { mDataFolder = folder; }

    int Init(CGL_LabelEngine &engine, unsigned language);
    CGL_FontTableau *LoadFont(
        const char *folder, const char *texture, const char *rects, unsigned fontId);
    CGL_FontTableau *AddFont(const char *folder, const char *texture, const char *alpha,
        const char *rects, unsigned fontId);
    void LoadLayout(CGL_LabelEngine &engine, unsigned language);
    int CheckVisible(const std::set<CSegment> &segments, const CGL_LabelEngine &engine);
    // The place labels, but none for a place in namedElsewhere (CGL_StringList::Draw).
    void DrawLayout(const NamedPlaces *namedElsewhere = nullptr);
    void DrawUser();
    void SwitchFonts(int textureMode);
    void ReplaceFont(unsigned a, unsigned b);
    void SetCategoryFont(int category, unsigned fontId);
    int SetScale(double factor);
    void SetCategoryVisible(int category, bool on);
    bool GetFlipped() const;
    void SetFlipped(bool on);
    void AddUserString(
        CGL_LabelEngine &engine, const char *text, double lon, double lat, float heightMetres);
    void AddSceneString(const SUserString &s);
    void GetUserStrings(std::vector<SUserString> &out) const;
    void ClearUserStrings();
    bool RemoveLastUserString();
    bool UserStringClicked(const CGL_LabelEngine &engine, int x, int y);
    CGL_TextString *DeselectUserString();
    bool HideSelected();
    void MoveSelected(float dlon, float dlat);
    void ModifySelected(int kind);
    bool GetSelectedRect(const CGL_LabelEngine &engine, int rect[4]);
    void DrawTestRect2D() const;
    void Destroy();

    CGL_StringList *Layout() const { return mLayout.get(); }
    CGL_StringList *User() const { return mUser.get(); }
    CGL_TextString *Selected() const { return mSelected; }

    bool mInitialized = false;
    CGL_TableauList mTableaux;
    unsigned mLanguage = 4;

private:
    std::string mDataFolder;
    std::string mLayoutPath;
    std::unique_ptr<CGL_StringList> mLayout;
    std::unique_ptr<CGL_StringList> mUser;
    // Categories that were on when a list failed to load, shown again by the next list loaded.
    std::set<int> mCategoriesBeforeFailure;
    CGL_TextString *mSelected = nullptr;
    float mTestRect[4] = {0, 0, 0, 0};
};
