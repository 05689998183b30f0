#pragma once
// One map of the globe's map catalogue, and the main topics built from the catalogue.

#include "util/CXml.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Which installed catalogue ParseSavedMapXml reads.
enum EXmlMapMode { EXML_MAP_MODE_LIST = 0, EXML_MAP_MODE_SINGLE = 1 };

class CMapInfoXml
{
public:
    std::string mTitel;
    std::string mUntertitel;
    std::string mHauptthema; // main topic
    std::string mMapLink;
    std::string mKmzDatei; // overlay file name
    int32_t mRegionalteil = 2; // regional part; 0 in the catalogue also means 2
    int32_t mSeite = 0;
    int32_t mAbbildung = 0; // figure number on the page
    int32_t mLayer = 0; // letter variant: 0 none, 1..4 a..d
    bool mKmzValid = false;
    char mReserved[128] = {};
    bool mIsVariant = false; // listed in another record's mVariants
    std::vector<int32_t> mVariants; // indices of the other letters in the sorted list
    CXmlElement *mKnot = nullptr; // the "karte" element, valid until the next parse
};

struct SMapTopic
{
    std::string mTopic;
    int32_t mFirstPage = 0;
    std::set<int32_t> mPages;
};

bool CompareTopicFirstPage(const SMapTopic &a, const SMapTopic &b);

// The two catalogue documents: the current atlas and the reply for one map. They live as long
// as the program and are replaced by each parse.
CXml &MapListXml();
CXml &SingleMapXml();
