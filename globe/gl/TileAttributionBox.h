// The dark attribution box of the aerial imagery with the provider's logo, drawn in the
// caller's 2D pixel coordinates (origin bottom left).
#pragma once

// Reads the attribution XML and loads the logo; called once when the engine makes its objects.
void InitTileAttribution(const char *xmlPath, const char *logoPath);
// The box from (x, 0), 320 x 36 pixels times the device pixel ratio, with the logo at a quarter
// of its pixel size (times the ratio) in its lower left corner. Returns the logo's drawn width.
float DrawTileAttributionBox(float x);
