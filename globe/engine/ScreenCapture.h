// The globe view as a picture for saving, printing and pasting, with the product logo.
#pragma once

class CDataRect;

// Reads the frame buffer from (left, 0) into a new 24-bit RGB buffer owned by the caller:
// window width and height rounded down to multiples of 16, less left and top; rows bottom
// first, tightly packed.
void GrabScreenImage(int left, int top, CDataRect *out);

// Stamps the PNG logo, scaled by the UI scale factor, into the picture 8 pixels (scaled)
// from its right and bottom edges (picture rows top first). A logo with alpha is blended;
// what falls outside the picture is cut off. A missing logo leaves the picture unchanged.
void PasteLogo(CDataRect *image, const char *pngPath);
