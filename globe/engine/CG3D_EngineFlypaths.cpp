// The flypath editor, its file and the flypath list of the user's server folder "flights".
//
// Flypath file ("\n" line ends, numbers with 6 significant digits):
//   <!-- [name] -->, the XML declaration, <tpx-flypath><document><user/><name/>
//   <flypath><tilt/><altitude/> one "  <vert>lon lat height</vert>" per point
//   </flypath></document></tpx-flypath>
// Heights are globe units as the editor holds them. Name and user arrive as UTF-8 (the dialog's
// text, the login's account name) and are written as they are, only escaped (SceneText.h).
#include "engine/CG3D_Engine.h"

#include "scenes/CGL_ToolDraw.h"
#include "scenes/SceneText.h"
#include "util/AtomicFile.h"
#include "util/CFileIO.h"
#include "util/CXml.h"
#include "util/StringUtil.h"

#include <locale>
#include <memory>
#include <sstream>

namespace {

const char kFlypathTempFile[] = "flypath_temp.xml";

std::string formatGeneral6(double v)
{
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s.precision(6);
    s << v;
    return s.str();
}

} // namespace

// File methods of the editor -----------------------------------------------------------------

bool CGL_ToolDraw::SaveXml(const char *path, const char *name, const CG3D_Engine &engine) const
{
    if (mPolygonList.empty() || mPolygonList.front()->mVertices.empty())
        return false;
    const std::string n = EscapeSceneText(name ? name : "");
    // A name with "--" must not end the leading comment.
    std::string comment = n;
    for (size_t i = comment.find("--"); i != std::string::npos; i = comment.find("--", i))
        comment.replace(i, 2, "- -");
    const std::string user = engine.mUserAccount ? EscapeSceneText(*engine.mUserAccount) : "";
    std::string out = "<!-- [" + comment + "] -->\n";
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx-flypath>\n<document>\n";
    out += "<user>" + user + "</user>\n";
    out += "<name>" + n + "</name>\n<flypath>\n";
    out += "<tilt>" + formatGeneral6(engine.mTilt) + "</tilt>\n";
    out += "<altitude>" + formatGeneral6(engine.mHeightKm) + "</altitude>\n";
    for (const SPolyVertex &v : mPolygonList.front()->mVertices)
        out += "  <vert>" + formatGeneral6(v.mLong) + " " + formatGeneral6(v.mLati) + " "
            + formatGeneral6(v.mHeight) + "</vert>\n";
    out += "</flypath>\n</document>\n</tpx-flypath>\n";
    return WriteFileAtomically(path, out.data(), qint64(out.size()));
}

bool CGL_ToolDraw::LoadXml(const std::string &path, double out[4])
{
    // Read as a whole and parsed from memory, so that a file and the same bytes from the
    // server give the same flypath.
    int length = -1;
    std::unique_ptr<char[]> data(ReadFileToBuffer(path, &length));
    return data && LoadXmlData(data.get(), length, out);
}

bool CGL_ToolDraw::LoadXmlData(const char *data, int length, double out[4])
{
    CXml xml;
    if (!data || length <= 0 || !xml.Read(data, length))
        return false;
    return LoadXmlTree(xml, out);
}

bool CGL_ToolDraw::LoadXmlTree(CXml &xml, double out[4])
{
    std::vector<CXmlElement *> found;
    std::vector<int> depths;
    xml.FindElements(nullptr, "document", &found, &depths, -1);
    if (found.empty())
        return false;
    CXmlElement *document = found.front();
    Clear();
    // The loaded points become the first listed line, and it stays current so that further
    // presses extend it.
    SLineStyle style;
    NewLine(style);
    const int mode = mMode;
    mMode = ETOOLMODE_FLYPATH;
    std::vector<CXmlElement *> verts;
    xml.FindElements(document, "vert", &verts, &depths, -1);
    for (size_t i = 0; i < verts.size(); ++i) {
        std::vector<std::string> pieces;
        SplitStringAt(verts[i]->mText, &pieces, ' ');
        double v[3] = {0, 0, 0};
        for (size_t k = 0; k < 3 && k < pieces.size(); ++k)
            v[k] = StringToDouble(pieces[k]);
        // Heights are written in globe units; they are read the same way.
        AddPoint(v[0], v[1], v[2], false);
        if (i == 0) {
            out[0] = v[0];
            out[1] = v[1];
        }
    }
    mMode = mode;
    std::vector<CXmlElement *> one;
    xml.FindElements(document, "altitude", &one, &depths, -1);
    if (!one.empty())
        out[2] = StringToDouble(one.front()->mText);
    xml.FindElements(document, "tilt", &one, &depths, -1);
    if (!one.empty())
        out[3] = StringToDouble(one.front()->mText);
    return true;
}

// Engine -------------------------------------------------------------------------------------

void CG3D_Engine::InitFlypathEditor()
{
    if (!mFlypathEdit) {
        mFlypathEdit = new CGL_ToolDraw;
        mFlypathEdit->mMode = ETOOLMODE_FLYPATH;
        mFlypathEdit->mDefaultFlags = EPOLY_FLAG_SPLINE;
        SetShowFlypathLine(true);
    }
    SelectToolDraw(1);
}

void CG3D_Engine::SetServerFlypathList(const std::string &path)
{
    mFlypathsServer = std::make_unique<CG3D_LocalScene>("");
    mFlypathsServer->Read(path);
    mFlypathsServer->FillUserSzeneList(mUserFlypathList);
}

void CG3D_Engine::SetServerFlypathList(const std::string &path, const char *data, int length)
{
    mFlypathsServer = std::make_unique<CG3D_LocalScene>("");
    mFlypathsServer->ReadData(path, data, length);
    mFlypathsServer->FillUserSzeneList(mUserFlypathList);
}

std::string CG3D_Engine::WriteServerFlypathList()
{
    // An older copy or a cut one must not be uploaded over the server's list.
    if (!mFlypathsServer || !mFlypathsServer->Write())
        return std::string();
    return mFlypathsServer->ListPath();
}

bool CG3D_Engine::HasFlypathRoute() const
{
    return mFlypathEdit && !mFlypathEdit->mPolygonList.empty()
        && !mFlypathEdit->mPolygonList.front()->mVertices.empty();
}

bool CG3D_Engine::SaveFlypathServer(const std::string &name, int &exists, std::string &fileName,
    std::string &path, bool overwrite, std::string *notWritten)
{
    exists = 0;
    // Without a list from the server there is nothing to save into.
    if (!mFlypathsServer || !mFlypathEdit)
        return false;
    // Without a route no file is written: the list is left alone, so an overwrite does not
    // trade the old route for an entry whose file never reaches the server.
    if (!HasFlypathRoute())
        return false;
    const CG3D_LocalScene before = *mFlypathsServer;
    if (overwrite)
        mFlypathsServer->DeleteScene(name, nullptr);
    if (mFlypathsServer->HasScene(name)) {
        exists = 1;
        return false;
    }
    bool listWritten = false;
    fileName = mFlypathsServer->AddScene(name, &listWritten);
    if (fileName.empty())
        return false;
    path = mPaths.mTemp + kPathSeparator + fileName;
    // On a full disk nothing goes to the server, and the list keeps the old entry of an
    // overwrite and no entry for a file the server never gets.
    std::string failed;
    if (!listWritten)
        failed = mFlypathsServer->ListPath();
    else if (!mFlypathEdit->SaveXml(path.c_str(), name.c_str(), *this))
        failed = path;
    if (!failed.empty()) {
        *mFlypathsServer = before;
        mFlypathsServer->Write();
        fileName.clear();
        path.clear();
        if (notWritten)
            *notWritten = failed;
        return false;
    }
    mFlypathsServer->FillUserSzeneList(mUserFlypathList);
    return true;
}

bool CG3D_Engine::FlypathLoeschenServer(const std::string &name, std::string *notWritten)
{
    std::string fileName;
    if (!mFlypathsServer)
        return false;
    const CG3D_LocalScene before = *mFlypathsServer;
    if (!mFlypathsServer->DeleteScene(name, &fileName))
        return false;
    // A list that cannot be written (a full disk) could not follow the server's deletion: the
    // entry stays and the server is not asked.
    if (!mFlypathsServer->Write()) {
        *mFlypathsServer = before;
        mFlypathsServer->Write();
        if (notWritten)
            *notWritten = mFlypathsServer->ListPath();
        return false;
    }
    mFlypathsServer->FillUserSzeneList(mUserFlypathList);
    return true;
}

bool CG3D_Engine::LoadServerFlypath(const char *data, int length, bool *written)
{
    if (!mFlypathEdit)
        InitFlypathEditor();
    const std::string path = WriteTempFile(kFlypathTempFile, data, length);
    if (written)
        *written = !path.empty();
    double view[4] = {mFrontLong, mFrontLati, mHeightKm, mTilt};
    // The copy is kept, but the reply itself is read, also when a full disk kept no copy.
    if (!mFlypathEdit->LoadXmlData(data, length, view))
        return false;
    GotoView(view[0], view[1], view[2], 0, view[3]);
    return true;
}

bool CG3D_Engine::GetFlypathFilename(const std::string &name, std::string &fileName) const
{
    return mFlypathsServer && mFlypathsServer->GetSzeneFilename(name, &fileName);
}

void CG3D_Engine::FillUserFlypathList(std::vector<SSzeneListEntry> &list) const
{
    list.clear();
    if (mFlypathsServer)
        mFlypathsServer->FillUserSzeneList(list);
}
