#pragma once
// Place search of the search-result dialog: finds place labels of the engine's layout list by
// their text and steps through the hits. The engine registers its label manager.

#include <string>

class CGL_StringListInterface;

// The label manager searched from now on; null switches the search off.
void SetPlaceSearchLabels(CGL_StringListInterface *labels);
CGL_StringListInterface *GetPlaceSearchLabels();

// Number of place labels whose text matches; the hits replace the previous ones.
int FindLayoutLabels(const char *text);
// Id of the first hit, the cursor behind it; -1 without hits.
int FirstFoundLabel();
// Id at the cursor, the cursor moved on; -1 at the end.
int NextFoundLabel();
bool GetLayoutLabelPosition(int id, double *lon, double *lat);
void HighlightLayoutLabel(int id, bool on);
// 400 for an unknown id.
int GetLayoutLabelMinAltitude(int id);
void GetLayoutLabelCategory(int id, std::string *text);
// "??" for an unknown id.
const char *GetLabelText(int id);
