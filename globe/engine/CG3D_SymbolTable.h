// Symbol definitions (read from symbol set files and the built-in traffic-sign sheets) and
// the symbols the user placed on the globe.
#pragma once

#include "engine/CG3D_Symbol.h"
#include "engine/CG3D_SymbolEntry.h"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CG3D_Engine;
class CGL_FontTableau;
class CGraflibPng;
struct SViewState;

class CG3D_SymbolTable
{
public:
    CG3D_SymbolTable();
    ~CG3D_SymbolTable();
    CG3D_SymbolTable(const CG3D_SymbolTable &) = delete;
    CG3D_SymbolTable &operator=(const CG3D_SymbolTable &) = delete;

    // Definitions.
    bool ReadSymbolSet(const char *path);
    void InitTrafficSigns(const char *sheet1, const char *sheet2, const char *textFile);
    CG3D_Symbol *FindSymbol(int id);
    CG3D_SymbolTexture *FindTexture(unsigned index);
    int CountSymbols(int symbolType) const;
    // One cursor for every table: only one listing runs at a time.
    bool GetFirstSymbol(int symbolType, CG3D_Symbol &out) const;
    bool GetNextSymbol(int symbolType, CG3D_Symbol &out) const;

    // Placed symbols.
    bool AddSymbolEntry(int id, int type, const double position[3], double heightKm, bool inRegion);
    // Appends an entry read from a scene, numbered and marked as a scene symbol.
    CG3D_SymbolEntry *AppendSceneEntry(const CG3D_SymbolEntry &entry);
    bool SymbolClicked(CG3D_Engine *engine, int x, int y, bool select);
    bool SymbolClicked(const SViewState &view, int x, int y, bool select);
    // The symbol drawn under the window point, last drawn first; the selection stays.
    CG3D_SymbolEntry *SymbolAt(const SViewState &view, int x, int y);
    void DrawSymbols2D(CG3D_Engine *engine, CGL_FontTableau *font, bool showSelection);
    void DrawSymbols2D(const SViewState &view, CGL_FontTableau *font, bool showSelection);
    void DrawSymbols3D(bool showSelection);
    CG3D_SymbolEntry *DeselectSymbol();
    bool DeleteSelectedSymbol();
    void ClearSymbolEntries();
    void RemoveSceneSymbols();
    int RotateSelectedSymbol(float angle);
    int ScaleSelectedSymbol(float factor);
    int MoveSelectedSymbol(double dLong, double dLat);
    void SetSelectedSymbolHeight(double metres);
    bool GetSelectedSymbolRect(CG3D_Engine *engine, int rect[4]);
    bool GetSelectedSymbolRect(const SViewState &view, int rect[4]);
    std::string GetSelectedSymbolName();
    CG3D_SymbolEntry *GetLastSymbolEntry();
    bool ResolveSymbol(CG3D_SymbolEntry &entry);

    CG3D_SymbolEntry *mClickedSymbol = nullptr;
    CG3D_SymbolEntry *mSelectedSymbol = nullptr;
    // Appended to by the scene reader as well; entries it adds carry serial 0 until the
    // table numbers them.
    std::list<CG3D_SymbolEntry> mSymbolList;
    int mEntryCounter = 0;
    std::map<unsigned, CG3D_Symbol> mSymbols; // by id, compared unsigned
    std::map<unsigned, CG3D_SymbolTexture> mTextures; // by sheet index

private:
    // Gives every entry that has no serial yet one of its own, so that deleting one scene
    // symbol does not take every other scene symbol along.
    void NumberEntries();
    // Erases the entries the predicate picks, and every pointer that named one of them.
    template <class Pred> void EraseEntries(Pred pick);
    // Drawable: resolvable and cut from a loaded sheet.
    bool Drawable(CG3D_SymbolEntry &entry);

    std::vector<std::unique_ptr<CGraflibPng>> mSheetImages;
};
