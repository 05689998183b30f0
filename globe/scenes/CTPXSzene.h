// The scene document: a saved globe view with its texture, legend layers, document map,
// drawn lines, user texts and symbols. One object per read or write.
//
// File (lines end in CR LF, tab indentation, numbers with at most 14 significant digits):
//   five optional upload header lines "HEADER\tSTART", "COMMAND\tSAVE", "OWNER\t<owner>",
//   "NAME\t<name>", "HEADER\tEND"; then the XML declaration and
//   <tpx-szene><document> name owner latitude longitude altitude rotation tilt texture
//   [docpage docatlas doctransp] layer* drawline2* usertext* symbol* </document></tpx-szene>
// Texts are the Latin-1 bytes held, with "<", ">" and "&" as "&lt;", "&gt;", "&amp;" in the
// XML part (the header lines stay plain); the reader also takes unescaped Latin-1 documents,
// UTF-8 documents with numeric references and the old "drawline" elements.
#pragma once

#include <fstream>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CG3D_SymbolEntry;
struct CXmlElem;
struct SPoly;
template <class T> class CKnotT;

struct SSzeneUserText
{
    std::string mText;
    double mLongitude = 0;
    double mLatitude = 0;
    double mAltitude = 0;
    double mRotation = 0;
    double mScale = 1;
};

enum EDrawMode {
    DRAWMODE_FREIHAND = 0,
    DRAWMODE_LINIE = 1,
    DRAWMODE_ARROW = 2,
    DRAWMODE_FREIHAND_FUELL = 3,
    DRAWMODE_POLY = 4,
    DRAWMODE_POLY_FUELL = 5
};

// One line or polygon read from a document; its vertex triples lie in one array per list.
struct SSzeneLine
{
    SSzeneLine() = default;
    SSzeneLine(const SSzeneLine &) = delete;
    SSzeneLine &operator=(const SSzeneLine &) = delete;

    std::unique_ptr<float[]> mColor; // red, green, blue, alpha; null without a colour
    float mWidth = 0;
    int mDrawMode = DRAWMODE_FREIHAND;
    unsigned int mFlags = 0;
    std::vector<double *> mVertex;
    std::vector<double *> mControl;
    std::unique_ptr<double[]> mVertexData;
    std::unique_ptr<double[]> mControlData;
};

// The document map of a scene, exchanged with the main widget.
struct SDocSzene
{
    bool mValid = false;
    int mPageCode = 0; // 0: none
    int mAtlas = 0;
    float mTransparency = 0;
};

// Legend numbers of the scene's layer names ("phy" and "sat" are the textures).
struct SSzeneLayer
{
    const char *mName;
    int mNumber;
};
extern const SSzeneLayer SzeneLayerTable[27];
// name -> number + 1 (0: unknown) and number -> name.
void InitSzeneLayerMaps(
    std::map<std::string, int> *nameToNumber, std::map<int, std::string> *numberToName);
// Adds every number of the table, false where not yet present.
void AddAllLayerNumbers(std::map<int, bool> &states);
// Bytes of the five upload header lines at the start of a scene file, 0 when there are none.
int UploadHeaderLength(const char *data, int length);

class CTPXSzene
{
public:
    CTPXSzene();
    ~CTPXSzene();
    CTPXSzene(const CTPXSzene &) = delete;
    CTPXSzene &operator=(const CTPXSzene &) = delete;

    // Writes the ".prj" companion and the scene file (replaced as a whole); 0, or -1 when either
    // could not be written (the scene file then stays as it was).
    int WriteXmlFile(const std::string &path, bool withHeader);
    // Reads a document; mErrorCount is 0 when it was usable. Symbols go to mSymbolEntryVec.
    void ParseXmlContent(const char *data, int length);
    // Whether the bytes hold a whole scene document (a server's error text, a portal's page
    // or a file cut short does not); nothing is shown or written.
    static bool HoldsDocument(const char *data, int length);

    std::string mName;
    std::string mOwner;
    double mLatitude = 0;
    double mLongitude = 0;
    double mRotation = 0;
    double mTilt = 0;
    double mAltitude = 0;
    std::vector<std::string> mLayerVec;
    std::vector<SSzeneUserText> mUserTextVec;
    std::string mTexture;
    int mErrorCount = 0;
    // Drawings of the last read left out for having more than kMaxLineVertices points: the
    // globe would spend minutes turning them into filled polygons.
    int mRefusedLines = 0;
    static const size_t kMaxLineVertices = 20000;
    int mDocPage = 0;
    int mDocAtlas = 0;
    double mDocTransparency = 0;
    std::vector<std::unique_ptr<SSzeneLine>> mLineVec;
    std::list<CG3D_SymbolEntry> *mSymbolEntryVec = nullptr;
    const std::vector<std::unique_ptr<SPoly>> *mDrawPolygons = nullptr;
    // Where an unreadable document is kept as "xmltest.txt" for a look; empty: not kept.
    std::string mTempFolder;

private:
    using Element = CKnotT<CXmlElem>;

    void WriteHeader();
    void WriteXmlTag(int depth, const char *name);
    void WriteXmlString(int depth, const char *name, const std::string &value);
    void WriteXmlDouble(int depth, const char *name, double value);
    void WriteXmlInt(int depth, const char *name, int value);
    void WriteXmlUInt(int depth, const char *name, unsigned int value);
    void WriteSymbols(int depth);
    void WriteDrawLines(int depth);
    void WriteLine(const std::string &text);

    void ParseSymbols(Element *document);
    void ParseDrawings(Element *document);
    void ParseDrawings2(Element *document);

    std::string mOut;
};
