// Attribution texts of the aerial imagery, by where the view is. The provider's XML names
// geographic areas made of rectangles and schemes of attribution entries, each naming an area;
// the texts of a view are the entries of a scheme whose area holds the view centre.
//
//   <areas><area name="..."><geoRect left=".." right=".." top=".." bottom=".."/>...</area></areas>
//   <schemes><scheme name="normal"><copyright zoomMin=".." zoomMax=".." area="...">text</copyright>
//   ...</scheme></schemes>
//
// Each level is searched through any wrapper elements. Missing numbers read as 0.
#pragma once

#include <set>
#include <string>
#include <vector>

struct SXmlReaderNode;

class CTileAttribution
{
public:
    struct SRect
    {
        double mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
    };
    struct SArea
    {
        std::string mName;
        std::vector<SRect> mRects;
    };
    struct SEntry
    {
        std::string mText;
        std::string mArea;
        int mZoomMin = 0;
        int mZoomMax = 0;
    };
    struct SScheme
    {
        std::string mName;
        std::vector<SEntry> mEntries;
    };

    // Areas first, then schemes; a null tree leaves both lists empty.
    void Parse(SXmlReaderNode *tree);
    // Names of the areas with a rectangle holding the point, edges included.
    std::set<std::string> FindAreas(double longitude, double latitude) const;
    // Appends the entries of the named scheme whose areas hold the point, in scheme order.
    // The zoom level is kept for the entries' ranges but does not select.
    void GetTexts(int zoom, double longitude, double latitude, std::vector<std::string> &out,
        const std::string &scheme) const;

    std::vector<SArea> mAreas;
    std::vector<SScheme> mSchemes;
};

// The process-wide instance the engine reads at start.
CTileAttribution &TileAttribution();
// GetTexts of the scheme "normal".
void GetTileAttributions(
    int zoom, double longitude, double latitude, std::vector<std::string> &out);
