#include "scenes/CTPXSzene.h"

#include "engine/CG3D_SymbolEntry.h"
#include "scenes/CGL_ToolDraw.h"
#include "scenes/SceneText.h"
#include "util/AtomicFile.h"
#include "util/CXml.h"
#include "util/MessageBoxes.h"
#include "util/StringUtil.h"

#include <locale>
#include <sstream>
#include <string_view>

namespace {

const char kPrjText[] = "GEOGCS[\"Geographic Coordinate System\",DATUM[\"D_WGS84\","
                        "SPHEROID[\"WGS84\",6378137,298.257223560493]],PRIMEM[\"Greenwich\",0],"
                        "UNIT[\"Degree\",0.017453292519943295]]";

using Element = CKnotT<CXmlElem>;

std::string formatNumber(double value)
{
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s.precision(14);
    s << value;
    return s.str();
}

// The first element of the name below start, any depth; null when there is none.
Element *firstBelow(CXml &xml, Element *start, const char *name)
{
    std::vector<Element *> found;
    std::vector<int> depths;
    xml.FindElements(start, name, &found, &depths, -1);
    return found.empty() ? nullptr : found.front();
}

std::vector<Element *> allBelow(CXml &xml, Element *start, const char *name)
{
    std::vector<Element *> found;
    std::vector<int> depths;
    xml.FindElements(start, name, &found, &depths, -1);
    return found;
}

template <class T> T parseNumber(const std::string &text)
{
    std::istringstream s(text);
    s.imbue(std::locale::classic());
    T v = 0;
    if (!(s >> v))
        return 0;
    return v;
}

void readDouble(CXml &xml, Element *start, const char *name, double *target)
{
    if (Element *e = firstBelow(xml, start, name))
        *target = parseNumber<double>(e->mText);
}

std::string readText(CXml &xml, Element *start, const char *name, const std::string &fallback)
{
    Element *e = firstBelow(xml, start, name);
    return e ? DecodeSceneText(e->mText) : fallback;
}

// Every "vert" below the element, three doubles each, in one array owned by the line; false,
// reading none, when there are more than the scene takes.
bool readVertices(
    CXml &xml, Element *line, std::vector<double *> &out, std::unique_ptr<double[]> &data)
{
    const std::vector<Element *> verts = allBelow(xml, line, "vert");
    if (verts.size() > CTPXSzene::kMaxLineVertices)
        return false;
    data.reset(new double[verts.size() * 3 + 1]);
    out.clear();
    for (size_t i = 0; i < verts.size(); ++i) {
        double *v = &data[i * 3];
        StringToDoubleArray(verts[i]->mText, v, 3);
        out.push_back(v);
    }
    return true;
}

} // namespace

int UploadHeaderLength(const char *data, int length)
{
    const std::string_view text(data, size_t(length));
    if (text.substr(0, 12) != "HEADER\tSTART")
        return 0;
    size_t line = 0;
    for (int n = 0; n < 5 && line < text.size(); ++n) {
        size_t next = text.find_first_of("\r\n", line);
        if (next == std::string_view::npos)
            return 0;
        const bool end = text.substr(line, next - line) == "HEADER\tEND";
        if (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n')
            ++next;
        line = next + 1;
        if (end)
            return int(line);
    }
    return 0;
}

const SSzeneLayer SzeneLayerTable[27] = {{"phy", 33}, {"sat", 34}, {"borders1", 10},
    {"borders2", 11}, {"road_mo", 12}, {"road_pr", 13}, {"road_ir", 14}, {"road_mr", 15},
    {"rails", 16}, {"country1", 17}, {"country2", 18}, {"countryside", 19}, {"ocean", 21},
    {"mountains", 20}, {"waters", 23}, {"seafloor", 22}, {"town3m", 24}, {"town1m", 25},
    {"town500k", 26}, {"town100k", 27}, {"town20k", 28}, {"town0k", 29}, {"capitals1", 30},
    {"capitals2", 31}, {"graticule", 9}, {"townnames", 32}, {"infolayer", 46}};

void InitSzeneLayerMaps(
    std::map<std::string, int> *nameToNumber, std::map<int, std::string> *numberToName)
{
    for (const SSzeneLayer &l : SzeneLayerTable) {
        if (nameToNumber)
            (*nameToNumber)[l.mName] = l.mNumber + 1;
        if (numberToName)
            (*numberToName)[l.mNumber] = l.mName;
    }
}

void AddAllLayerNumbers(std::map<int, bool> &states)
{
    for (const SSzeneLayer &l : SzeneLayerTable)
        states.insert({l.mNumber, false});
}

CTPXSzene::CTPXSzene() = default;
CTPXSzene::~CTPXSzene() = default;

// Writing ------------------------------------------------------------------------------------

void CTPXSzene::WriteLine(const std::string &text)
{
    mOut += text;
    mOut += "\r\n";
}

void CTPXSzene::WriteHeader()
{
    WriteLine("HEADER\tSTART");
    WriteLine("COMMAND\tSAVE");
    // The scene service reads these lines as they are: plain Latin-1, nothing escaped.
    WriteLine("OWNER\t" + mOwner);
    WriteLine("NAME\t" + mName);
    WriteLine("HEADER\tEND");
}

void CTPXSzene::WriteXmlTag(int depth, const char *name)
{
    WriteLine(std::string(size_t(depth), '\t') + "<" + name + ">");
}

void CTPXSzene::WriteXmlString(int depth, const char *name, const std::string &value)
{
    WriteLine(std::string(size_t(depth), '\t') + "<" + name + ">" + EncodeSceneText(value) + "</"
        + name + ">");
}

void CTPXSzene::WriteXmlDouble(int depth, const char *name, double value)
{
    WriteLine(std::string(size_t(depth), '\t') + "<" + name + ">" + formatNumber(value) + "</"
        + name + ">");
}

void CTPXSzene::WriteXmlInt(int depth, const char *name, int value)
{
    WriteLine(std::string(size_t(depth), '\t') + "<" + name + ">" + std::to_string(value) + "</"
        + name + ">");
}

void CTPXSzene::WriteXmlUInt(int depth, const char *name, unsigned int value)
{
    WriteLine(std::string(size_t(depth), '\t') + "<" + name + ">" + std::to_string(value) + "</"
        + name + ">");
}

void CTPXSzene::WriteDrawLines(int depth)
{
    if (!mDrawPolygons)
        return;
    for (const auto &poly : *mDrawPolygons) {
        if (poly->mTess)
            poly->mFlags |= EPOLY_FLAG_FILLED;
        WriteXmlTag(depth, "drawline2");
        std::string colour;
        for (int i = 0; i < 4; ++i)
            colour += (i ? " " : "") + formatNumber(double(poly->mColor[i]));
        WriteLine(std::string(size_t(depth + 1), '\t') + "<color>" + colour + "</color>");
        WriteXmlDouble(depth + 1, "width", double(poly->mWidth));
        WriteXmlUInt(depth + 1, "flags", poly->mFlags);
        for (const SPolyVertex &v : poly->mVertices)
            WriteLine(std::string(size_t(depth + 1), '\t') + "<vert>" + formatNumber(v.mLong) + " "
                + formatNumber(v.mLati) + " " + formatNumber(v.mHeight) + "</vert>");
        WriteXmlTag(depth, "/drawline2");
    }
}

void CTPXSzene::WriteSymbols(int depth)
{
    if (!mSymbolEntryVec)
        return;
    for (const CG3D_SymbolEntry &e : *mSymbolEntryVec) {
        WriteXmlTag(depth, "symbol");
        WriteXmlUInt(depth + 1, "id", unsigned(e.mSymbolId));
        WriteLine(std::string(size_t(depth + 1), '\t') + "<position>" + formatNumber(e.mLongitude)
            + " " + formatNumber(e.mLatitude) + " " + formatNumber(e.mRadius) + "</position>");
        WriteXmlDouble(depth + 1, "scale", e.mScale);
        WriteXmlDouble(depth + 1, "rotation", e.mRotation);
        WriteLine(std::string(size_t(depth + 1), '\t') + "<limit>"
            + formatNumber(double(e.mMinHeight)) + " " + formatNumber(double(e.mMaxHeight))
            + "</limit>");
        WriteXmlString(depth + 1, "mode3d", (e.mFlags & CG3D_SymbolEntry::FLAG_3D) ? "1" : "0");
        if (!e.mLink.empty())
            WriteXmlString(depth + 1, "link", e.mLink);
        if (!e.mTitle.empty())
            WriteXmlString(depth + 1, "titel", e.mTitle);
        if (!e.mText.empty())
            WriteXmlString(depth + 1, "text", e.mText);
        WriteXmlTag(depth, "/symbol");
    }
}

int CTPXSzene::WriteXmlFile(const std::string &path, bool withHeader)
{
    size_t cut = path.find_last_of('\\');
    if (cut == std::string::npos)
        cut = path.find_last_of('/');
    const std::string folder = cut == std::string::npos ? path : path.substr(0, cut + 1);
    const std::string prj = folder + "/" + PlainFileName(mName) + ".prj";
    const std::string prjLine = std::string(kPrjText) + "\r\n";
    if (!WriteFileAtomically(prj.c_str(), prjLine.data(), qint64(prjLine.size())))
        return -1;

    mOut.clear();
    if (withHeader)
        WriteHeader();
    WriteLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    WriteXmlTag(0, "tpx-szene");
    WriteXmlTag(0, "document");
    WriteXmlString(1, "name", mName);
    WriteXmlString(1, "owner", mOwner);
    WriteXmlDouble(1, "latitude", mLatitude);
    WriteXmlDouble(1, "longitude", mLongitude);
    WriteXmlDouble(1, "altitude", mAltitude);
    WriteXmlDouble(1, "rotation", mRotation);
    WriteXmlDouble(1, "tilt", mTilt);
    WriteXmlString(1, "texture", mTexture);
    if (mDocPage > 0) {
        WriteXmlInt(1, "docpage", mDocPage);
        WriteXmlInt(1, "docatlas", mDocAtlas);
        WriteXmlDouble(1, "doctransp", mDocTransparency);
    }
    for (const std::string &layer : mLayerVec)
        WriteXmlString(1, "layer", layer);
    WriteDrawLines(1);
    for (const SSzeneUserText &t : mUserTextVec) {
        WriteXmlTag(1, "usertext");
        WriteXmlString(2, "text", t.mText);
        WriteXmlDouble(2, "long", t.mLongitude);
        WriteXmlDouble(2, "lati", t.mLatitude);
        WriteXmlDouble(2, "alti", t.mAltitude);
        WriteXmlDouble(2, "scale", t.mScale);
        WriteXmlDouble(2, "rot", t.mRotation);
        WriteXmlTag(1, "/usertext");
    }
    WriteSymbols(1);
    WriteXmlTag(0, "/document");
    WriteXmlTag(0, "/tpx-szene");
    const bool written = WriteFileAtomically(path.c_str(), mOut.data(), qint64(mOut.size()));
    mOut.clear();
    return written ? 0 : -1;
}

// Reading ------------------------------------------------------------------------------------

namespace {

// The scene's document element; null when the bytes hold none.
Element *readDocument(CXml &xml, const char *data, int length)
{
    // Texts are written with only <, > and & escaped, so a quote in a name is plain text.
    xml.SetQuotedSections(false);
    // The upload header holds the name unescaped; a "<" there must not reach the parser.
    const int body = data && length > 0 ? UploadHeaderLength(data, length) : 0;
    // A length of 0 would make the parser read a file of that name.
    if (data && length > body && xml.Read(data + body, length - body))
        return firstBelow(xml, nullptr, "document");
    return nullptr;
}

} // namespace

bool CTPXSzene::HoldsDocument(const char *data, int length)
{
    CXml xml;
    // A document cut short would be applied in part, over the scene shown before.
    return readDocument(xml, data, length) != nullptr && !xml.LeftOpen();
}

void CTPXSzene::ParseXmlContent(const char *data, int length)
{
    mErrorCount = 0;
    mRefusedLines = 0;
    mDocPage = 0;
    CXml xml;
    Element *document = readDocument(xml, data, length);
    if (!document) {
        if (!mTempFolder.empty())
            WriteFileAtomically((mTempFolder + "/xmltest.txt").c_str(), data ? data : "",
                data && length > 0 ? length : 0);
        ShowMessageBox("***** document tag not found");
        ++mErrorCount;
        return;
    }
    readDouble(xml, document, "latitude", &mLatitude);
    readDouble(xml, document, "longitude", &mLongitude);
    readDouble(xml, document, "altitude", &mAltitude);
    readDouble(xml, document, "rotation", &mRotation);
    readDouble(xml, document, "tilt", &mTilt);
    readDouble(xml, document, "doctransp", &mDocTransparency);
    mName = readText(xml, document, "name", mName);
    mOwner = readText(xml, document, "owner", mOwner);
    mTexture = readText(xml, document, "texture", mTexture);
    if (Element *e = firstBelow(xml, document, "docpage"))
        mDocPage = parseNumber<int>(e->mText);
    if (Element *e = firstBelow(xml, document, "docatlas"))
        mDocAtlas = parseNumber<int>(e->mText);

    mLayerVec.clear();
    for (Element *e : allBelow(xml, document, "layer"))
        mLayerVec.push_back(DecodeSceneText(e->mText));

    ParseSymbols(document);

    mUserTextVec.clear();
    for (Element *e : allBelow(xml, document, "usertext")) {
        SSzeneUserText t;
        t.mText = readText(xml, e, "text", "");
        readDouble(xml, e, "long", &t.mLongitude);
        readDouble(xml, e, "lati", &t.mLatitude);
        readDouble(xml, e, "alti", &t.mAltitude);
        if (Element *r = firstBelow(xml, e, "rot"))
            t.mRotation = double(parseNumber<float>(r->mText));
        if (Element *s = firstBelow(xml, e, "scale"))
            t.mScale = double(parseNumber<float>(s->mText));
        mUserTextVec.push_back(t);
    }

    mLineVec.clear();
    ParseDrawings(document);
    ParseDrawings2(document);
}

void CTPXSzene::ParseSymbols(Element *document)
{
    if (!mSymbolEntryVec)
        return;
    CXml xml;
    for (Element *s : allBelow(xml, document, "symbol")) {
        double position[3] = {0, 0, 0};
        double scale = 1.0, rotation = 0.0;
        float limit[2] = {0.0f, 1.0e9f};
        int id = 0;
        if (Element *e = firstBelow(xml, s, "id"))
            id = parseNumber<int>(e->mText);
        if (Element *e = firstBelow(xml, s, "position"))
            StringToDoubleArray(e->mText, position, 3);
        readDouble(xml, s, "scale", &scale);
        readDouble(xml, s, "rotation", &rotation);
        if (Element *e = firstBelow(xml, s, "limit"))
            StringToFloatArray(e->mText, limit, 2);
        const std::string link = readText(xml, s, "link", "");
        const std::string text = readText(xml, s, "text", "");
        const std::string title = readText(xml, s, "titel", "");
        bool mode3d = false;
        if (Element *e = firstBelow(xml, s, "mode3d"))
            mode3d = parseNumber<int>(e->mText) != 0;
        CG3D_SymbolEntry entry(id, position, scale, rotation, limit, link, title, text, mode3d);
        entry.mFlags |= CG3D_SymbolEntry::FLAG_SCENE;
        mSymbolEntryVec->push_back(entry);
    }
}

void CTPXSzene::ParseDrawings(Element *document)
{
    CXml xml;
    for (Element *d : allBelow(xml, document, "drawline")) {
        auto line = std::make_unique<SSzeneLine>();
        line->mWidth = 1.0f;
        if (Element *e = firstBelow(xml, d, "color")) {
            line->mColor.reset(new float[4]);
            StringToFloatArray(e->mText, line->mColor.get(), 4);
        }
        if (Element *e = firstBelow(xml, d, "width"))
            line->mWidth = parseNumber<float>(e->mText);
        if (Element *e = firstBelow(xml, d, "drawmode"))
            line->mDrawMode = parseNumber<int>(e->mText);
        bool taken = true;
        if (line->mDrawMode == DRAWMODE_FREIHAND || line->mDrawMode == DRAWMODE_FREIHAND_FUELL)
            taken = readVertices(xml, d, line->mVertex, line->mVertexData);
        else if (line->mDrawMode == DRAWMODE_POLY || line->mDrawMode == DRAWMODE_POLY_FUELL)
            taken = readVertices(xml, d, line->mControl, line->mControlData);
        if (taken)
            mLineVec.push_back(std::move(line));
        else
            ++mRefusedLines;
    }
}

void CTPXSzene::ParseDrawings2(Element *document)
{
    CXml xml;
    for (Element *d : allBelow(xml, document, "drawline2")) {
        auto line = std::make_unique<SSzeneLine>();
        if (Element *e = firstBelow(xml, d, "color")) {
            line->mColor.reset(new float[4]);
            StringToFloatArray(e->mText, line->mColor.get(), 4);
        }
        if (Element *e = firstBelow(xml, d, "width"))
            line->mWidth = parseNumber<float>(e->mText);
        if (Element *e = firstBelow(xml, d, "flags"))
            line->mFlags = parseNumber<unsigned int>(e->mText);
        if (readVertices(xml, d, line->mVertex, line->mVertexData))
            mLineVec.push_back(std::move(line));
        else
            ++mRefusedLines;
    }
}
