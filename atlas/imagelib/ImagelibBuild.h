// The image library is compiled twice: plainly for the atlas, and inside namespace RAro3Z for
// the 3D terrain engine. A header opens its namespace with IMAGELIB_NS_BEGIN; the RAro3Z
// sources and "imagelib/RAro3Z.h" set IMAGELIB_RARO3Z to 1 around their includes. Headers keep
// one include guard per build.
#ifndef IMAGELIB_RARO3Z
#define IMAGELIB_RARO3Z 0
#endif

#ifndef IMAGELIB_IMAGELIBBUILD_H
#define IMAGELIB_IMAGELIBBUILD_H

#define IMAGELIB_PICK_0(plain, r3z) plain
#define IMAGELIB_PICK_1(plain, r3z) r3z
#define IMAGELIB_PICK_II(mode, plain, r3z) IMAGELIB_PICK_##mode(plain, r3z)
#define IMAGELIB_PICK_I(mode, plain, r3z) IMAGELIB_PICK_II(mode, plain, r3z)
// Expands to its first argument in the plain build and to its second in the RAro3Z build.
#define IMAGELIB_PICK(plain, r3z) IMAGELIB_PICK_I(IMAGELIB_RARO3Z, plain, r3z)

#define IMAGELIB_NS_BEGIN IMAGELIB_PICK(, namespace RAro3Z {)
#define IMAGELIB_NS_END IMAGELIB_PICK(,                                                            \
    })

// The file class carries the old name in the plain build.
#define IMAGELIB_FILEIO IMAGELIB_PICK(MRB_CFileIO, CFileIO)

#endif
