// The engine's symbol operations: they forward to the one symbol table.
#include "engine/CG3D_Engine.h"

#include "engine/CG3D_SymbolTable.h"
#include "util/AtomicFile.h"
#include "util/CFileIO.h"

namespace {
const float kSymbolTurn = 0.07853982f;
}

void CG3D_Engine::LoadSymbolsTrafficSigns()
{
    // The table is made once; later calls return without reading the files again. Until the first
    // call, the other symbol methods do nothing or return an empty result.
    if (mSymbolTable)
        return;
    mSymbolTableOwner = std::make_shared<CG3D_SymbolTable>();
    // The shared pointer keeps the table alive and mSymbolTable is only a plain view of it, so the
    // two have to be changed together.
    mSymbolTable = mSymbolTableOwner.get();
    mSymbolTable->InitTrafficSigns(GetDataFilePath("daten/symbols/signs1.png").c_str(),
        GetDataFilePath("daten/symbols/signs2.png").c_str(),
        GetDataFilePath("daten/symbols/signs.txt").c_str());
}

void CG3D_Engine::LoadSymbolTable(const std::string &path)
{
    // Needs LoadSymbolsTrafficSigns first; without a table the path is ignored and the caller is
    // not told.
    if (mSymbolTable)
        mSymbolTable->ReadSymbolSet(path.c_str());
}

CG3D_Symbol *CG3D_Engine::FindSymbol(int id)
{
    return mSymbolTable ? mSymbolTable->FindSymbol(id) : nullptr;
}

int CG3D_Engine::AddSymbol(int id, int type)
{
    if (!mSymbolTable)
        return 0;
    // A new symbol starts at the front position of the view, not at a mouse position.
    const double position[3] = {mFrontLong, mFrontLati, 25.0};
    // mDetailRegion holds the lower longitude, lower latitude, upper longitude and upper latitude,
    // and its edges count as inside. With {6, 50, 8, 52}, the point 8, 52 is in the region.
    const bool inRegion = mFrontLong >= mDetailRegion[0] && mFrontLong <= mDetailRegion[2]
        && mFrontLati >= mDetailRegion[1] && mFrontLati <= mDetailRegion[3];
    return mSymbolTable->AddSymbolEntry(id, type, position, mHeightKm, inRegion) ? 1 : 0;
}

void CG3D_Engine::DrawSymbols2D(bool showSelection)
{
    if (mSymbolTable)
        mSymbolTable->DrawSymbols2D(this, &mGradnetz.mFont, showSelection);
}

void CG3D_Engine::DrawSymbols3D(bool showSelection)
{
    if (mSymbolTable)
        mSymbolTable->DrawSymbols3D(showSelection);
}

bool CG3D_Engine::SymbolClicked(int x, int y, bool select)
{
    return mSymbolTable && mSymbolTable->SymbolClicked(this, x, y, select);
}

CG3D_SymbolEntry *CG3D_Engine::DeselectSymbol()
{
    return mSymbolTable ? mSymbolTable->DeselectSymbol() : nullptr;
}

bool CG3D_Engine::DeleteSelectedSymbol()
{
    return mSymbolTable && mSymbolTable->DeleteSelectedSymbol();
}

int CG3D_Engine::RotateSelectedSymbol(float angle)
{
    if (mSymbolTable)
        mSymbolTable->RotateSelectedSymbol(angle);
    // The result is 1 even without a table, so it does not show that a symbol was turned.
    // MoveSelectedSymbol does the same.
    return 1;
}

int CG3D_Engine::MoveSelectedSymbol(double dLong, double dLat)
{
    if (mSymbolTable)
        mSymbolTable->MoveSelectedSymbol(dLong, dLat);
    return 1;
}

void CG3D_Engine::SymbolCommand(int command)
{
    if (!mSymbolTable)
        return;
    switch (command) {
    case 1: mSymbolTable->RotateSelectedSymbol(-kSymbolTurn); break;
    case 2: mSymbolTable->RotateSelectedSymbol(kSymbolTurn); break;
    // The factors of commands 3 and 4 are reciprocal, 1.1 * 0.90909094 being 1 up to rounding, so
    // one step up and one step down cancel out.
    case 3: mSymbolTable->ScaleSelectedSymbol(1.1f); break;
    case 4: mSymbolTable->ScaleSelectedSymbol(0.90909094f); break;
    default: break;
    }
}

void CG3D_Engine::SetSelectedSymbolHeight(double metres)
{
    if (mSymbolTable)
        mSymbolTable->SetSelectedSymbolHeight(metres);
}

CG3D_SymbolEntry *CG3D_Engine::GetSelectedSymbol()
{
    return mSymbolTable ? mSymbolTable->mSelectedSymbol : nullptr;
}

CG3D_Symbol *CG3D_Engine::GetSelectedSymbolData()
{
    if (!mSymbolTable || !mSymbolTable->mSelectedSymbol)
        return nullptr;
    CG3D_SymbolEntry &e = *mSymbolTable->mSelectedSymbol;
    // ResolveSymbol has to run before mSymbol is read, since it receives the entry itself and can
    // change it.
    mSymbolTable->ResolveSymbol(e);
    return e.mSymbol;
}

CG3D_SymbolEntry *CG3D_Engine::GetClickedSymbol()
{
    return mSymbolTable ? mSymbolTable->mClickedSymbol : nullptr;
}

int CG3D_Engine::GetClickedSymbolKind()
{
    // 0 means that nothing is clicked; otherwise the result is 3 for an entry with FLAG_3D and 2
    // for one without.
    if (!mSymbolTable || !mSymbolTable->mClickedSymbol)
        return 0;
    return (mSymbolTable->mClickedSymbol->mFlags & CG3D_SymbolEntry::FLAG_3D) ? 3 : 2;
}

std::string CG3D_Engine::GetSelectedSymbolName()
{
    return mSymbolTable ? mSymbolTable->GetSelectedSymbolName() : std::string();
}

void CG3D_Engine::RemoveSceneSymbols()
{
    if (mSymbolTable)
        mSymbolTable->RemoveSceneSymbols();
}

std::string CG3D_Engine::WriteTempFile(const char *name, const char *data, int length)
{
    // The path is returned only after the write succeeded, so callers recognise a failure by the
    // empty string. A negative length is treated like 0.
    const std::string path = mPaths.mTemp + "/" + (name ? name : "");
    // A copy that could not be written (a full disk) must not be read back as the reply. An
    // empty reply is an empty file.
    return WriteFileAtomically(path.c_str(), data, length > 0 ? length : 0) ? path : std::string();
}
