/*
 * Reads and writes JPEG pictures through libjpeg, from a file at an offset or from memory, whole
 * or row by row. One SJpegState holds the decompressor, the compressor and a single error manager.
 * A read passes from the opened input through ReadHeader and StartDecompress to DecodeRowInto, and
 * AbortRead releases it; a write goes from OpenJpegWrite through WriteJpegLine to CloseJpegWrite,
 * and ends in AbortWrite. libjpeg's fatal errors leave by longjmp, so each method arms the shared
 * jump buffer again before its own libjpeg work: a buffer armed by a function that has returned
 * can't be jumped to.
 */
#include "util/CGraphicsJpeg.h"

#include "util/CFileIO.h"
#include "util/CGraflib.h"

#include <climits>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace {

struct SJpegError
{
    // Must stay the first member: libjpeg hands back only a pointer to this part, and the
    // callbacks cast it to the whole SJpegError.
    jpeg_error_mgr pub;
    jmp_buf jump;
    void (*emitMessage)(j_common_ptr, int); // libjpeg's own
};

void jpegErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    longjmp(reinterpret_cast<SJpegError *>(info->err)->jump, 1);
}

// Past the end of the data libjpeg warns and fills the rest of the picture with grey; a
// damaged or cut stream ends the read instead.
void stopAtEndOfData(j_common_ptr info, int level)
{
    // Negative levels are warnings; trace messages come with zero or more and must not end a read.
    // jpegErrorExit doesn't return, so the saved handler sees only the other messages.
    if (level < 0
        && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER))
        jpegErrorExit(info);
    (*reinterpret_cast<SJpegError *>(info->err)->emitMessage)(info, level);
}

// Whether `available` bytes can hold the frame the header announces. Arithmetic-coded frames
// have no such floor and are refused; none of our files uses them.
bool frameFitsData(const jpeg_decompress_struct &d, long long available)
{
    if (d.arith_code || available < 0)
        return false;
    unsigned long long blocks = 0;
    // Sums the 8x8 blocks over the components, since subsampled colour has fewer. A 640x480
    // picture with chroma halved both ways has 80*60 + 2 * 40*30 = 7200 blocks.
    for (int i = 0; i < d.num_components; ++i)
        blocks += static_cast<unsigned long long>(d.comp_info[i].width_in_blocks)
            * d.comp_info[i].height_in_blocks;
    return CGraflib::JpegDataSuffices(blocks, static_cast<unsigned long long>(available));
}

// Starts an RGB compression into the open file. Called under the caller's setjmp.
void startRgbCompress(jpeg_compress_struct &c, FILE *file, int width, int height, int quality)
{
    jpeg_stdio_dest(&c, file);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also load quantization
    // tables, so the quality has to follow them.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
}

void closeFile(FILE *&file)
{
    // Clearing the caller's pointer makes a second call harmless, which the abort paths rely on.
    if (file)
        fclose(file);
    file = nullptr;
}

// Errors of the next libjpeg object leave by longjmp to the error's jump buffer.
jpeg_error_mgr *jumpingErrors(SJpegError &error)
{
    jpeg_error_mgr *manager = jpeg_std_error(&error.pub);
    error.pub.error_exit = jpegErrorExit;
    // jpeg_std_error has just restored the library's handler, so this saves the real one even when
    // the same error object is set up again.
    error.emitMessage = error.pub.emit_message;
    error.pub.emit_message = stopAtEndOfData;
    return manager;
}

} // namespace

// Plain data only: the functions below long-jump across it.
struct SJpegState
{
    jpeg_decompress_struct d;
    jpeg_compress_struct c;
    SJpegError err;
    FILE *in;
    const unsigned char *memory; // input bytes when reading from memory instead of `in`
    unsigned long memorySize;
    FILE *out;
    unsigned char *row;
    // Borrowed from the caller of SetStoredImage, never freed here; the pixels must live until
    // they have been written.
    const unsigned char *image;
    int stride;
    // Bytes in one decoded row: 640 RGB pixels give 1920, 640 grey ones 640.
    int rowLength;
    int height;
    int width;
    int outPos;
    long long left; // bytes of the input from the picture's start
    void *spare;
    bool reading;
    // True while a decompressor exists that AbortRead must destroy; `writing` does the same for
    // the compressor.
    bool writing;
    bool removeOnFailure;
    char outPath[4096];
};

// Zeroed memory is the idle state: nothing being read or written, and no pointer to free.
CGraphicsJpeg::CGraphicsJpeg()
    : mState(static_cast<SJpegState *>(std::calloc(1, sizeof(SJpegState))))
{
}

CGraphicsJpeg::~CGraphicsJpeg()
{
    if (mState->reading)
        AbortRead();
    // A write that was never finished with CloseJpegWrite is discarded here, together with its
    // file if that was newly made.
    if (mState->writing)
        AbortWrite();
    FreeSpare();
    std::free(mState);
}

void CGraphicsJpeg::FreeSpare()
{
    std::free(mState->spare);
    mState->spare = nullptr;
}

// Returns the file standing at `offset`, for the caller to close, or null when no JPEG starts
// there.
FILE *CGraphicsJpeg::OpenJpegFile(const char *path)
{
    if (!path || offset < 0 || !IsRegularFile(path))
        return nullptr;
    FILE *f = fopen(path, "rb");
    if (!f)
        return nullptr;
    // Wider than a JFIF-only test on purpose: Exif pictures (cameras, phones) are JPEGs too.
    // Any JPEG starts with the SOI marker and a further marker (JFIF, Exif or none at all).
    unsigned char soi[3];
    // The second seek goes back over the three tested bytes, because libjpeg must see the SOI
    // marker itself.
    if (fseek(f, offset, SEEK_SET) != 0 || fread(soi, 1, 3, f) != 3 || soi[0] != 0xFF
        || soi[1] != 0xD8 || soi[2] != 0xFF || fseek(f, offset, SEEK_SET) != 0) {
        fclose(f);
        return nullptr;
    }
    return f;
}

// Frees everything a read holds, after success as well as failure. The memory pointer has to be
// cleared because ReadHeader prefers it to the file, and the next file read would otherwise decode
// the old bytes.
void CGraphicsJpeg::AbortRead()
{
    SJpegState &s = *mState;
    jpeg_destroy_decompress(&s.d);
    closeFile(s.in);
    s.memory = nullptr;
    s.memorySize = 0;
    std::free(s.row);
    s.row = nullptr;
    s.reading = false;
}

bool CGraphicsJpeg::ReadHeader()
{
    SJpegState &s = *mState;
    s.d.err = jumpingErrors(s.err);
    if (setjmp(s.err.jump)) {
        AbortRead();
        return false;
    }
    jpeg_create_decompress(&s.d);
    s.reading = true;
    if (s.memory) {
        s.left = static_cast<long long>(s.memorySize);
        jpeg_mem_src(&s.d, s.memory, s.memorySize);
    } else {
        // Measured before libjpeg fills its buffer, which moves the file position past the header.
        s.left = CGraflib::BytesLeft(s.in);
        jpeg_stdio_src(&s.d, s.in);
    }
    jpeg_read_header(&s.d, TRUE);
    return true;
}

// On success the read is left open with its row buffer allocated; on failure AbortRead has already
// closed the input.
bool CGraphicsJpeg::StartDecompress(int &width, int &height, int &comps)
{
    SJpegState &s = *mState;
    if (!ReadHeader())
        return false;
    if (setjmp(s.err.jump)) {
        AbortRead();
        return false;
    }
    if (s.d.num_components == 1)
        s.d.out_color_space = JCS_GRAYSCALE;
    else if (s.d.jpeg_color_space == JCS_YCbCr || s.d.jpeg_color_space == JCS_RGB)
        s.d.out_color_space = JCS_RGB;
    else {
        // CMYK and the like have no place in the RGB buffers.
        AbortRead();
        return false;
    }
    // Gives the output size and component count without starting the decoder, so an oversized or
    // implausible picture is refused before the decoding is set up.
    jpeg_calc_output_dimensions(&s.d);
    // The data the picture must fit in: the rest of the file, or less when the size is known.
    long long available = s.left;
    // With 49000 bytes left in the file and a `size` of 8000, the frame must fit in 8000.
    if (size > 0 && size < available)
        available = size;
    if (!frameFitsData(s.d, available)
        || !CGraflib::SizeAcceptable(
            s.d.output_width, s.d.output_height, 8 * s.d.output_components)) {
        AbortRead();
        return false;
    }
    jpeg_start_decompress(&s.d);
    s.rowLength = int(s.d.output_width) * s.d.output_components;
    s.row = static_cast<unsigned char *>(std::malloc(size_t(s.rowLength)));
    width = int(s.d.image_width);
    height = int(s.d.image_height);
    comps = s.d.output_components;
    components = comps;
    return true;
}

bool CGraphicsJpeg::OpenJpegRead(const char *path, int &width, int &height, int &comps)
{
    if (mState->reading)
        AbortRead();
    mState->in = OpenJpegFile(path);
    if (!mState->in)
        return false;
    return StartDecompress(width, height, comps);
}

bool CGraphicsJpeg::ReadJpegLine(unsigned char *line)
{
    // Through the spare row, so that a failing row leaves the caller's line as it was.
    if (!DecodeRowInto(mState->row))
        return false;
    // Reached only after a good row; a decoding error has already freed mState->row.
    std::memcpy(line, mState->row, size_t(mState->rowLength));
    return true;
}

// Asking for a row past the last one just returns false, while a decoding error also ends the
// read, so later calls fail at the first test. On an error the row may be partly filled.
bool CGraphicsJpeg::DecodeRowInto(unsigned char *row)
{
    SJpegState &s = *mState;
    if (!s.reading || s.d.output_scanline >= s.d.output_height)
        return false;
    if (setjmp(s.err.jump)) {
        AbortRead();
        return false;
    }
    JSAMPROW rows[1] = {row};
    if (jpeg_read_scanlines(&s.d, rows, 1) != 1) {
        AbortRead();
        return false;
    }
    return true;
}

void CGraphicsJpeg::CloseJpeg()
{
    SJpegState &s = *mState;
    if (!s.reading)
        return;
    // Finishing is allowed only after the last row, hence the abort for a read stopped early.
    // Finishing also reads on to the end marker and may jump on a cut stream; that path too falls
    // through to AbortRead.
    if (!setjmp(s.err.jump)) {
        if (s.d.output_scanline >= s.d.output_height)
            jpeg_finish_decompress(&s.d);
        else
            jpeg_abort_decompress(&s.d);
    }
    AbortRead();
}

// The returned block comes from new[] and passes to the caller, who frees it with delete[].
unsigned char *CGraphicsJpeg::ReadJpegFile(const char *path, int &width, int &height, int &comps)
{
    if (!OpenJpegRead(path, width, height, comps))
        return nullptr;
    return DecodeWhole(height);
}

unsigned char *CGraphicsJpeg::ReadJpegMemory(
    const unsigned char *bytes, size_t count, int &width, int &height, int &comps)
{
    if (mState->reading)
        AbortRead();
    // The same start as a file must have: SOI and a further marker.
    if (!bytes || count < 3 || count > ULONG_MAX || bytes[0] != 0xFF || bytes[1] != 0xD8
        || bytes[2] != 0xFF)
        return nullptr;
    // Selects the memory source in ReadHeader. The bytes are needed only during this call;
    // `offset` plays no part here, but `size` still limits the data.
    mState->memory = bytes;
    mState->memorySize = static_cast<unsigned long>(count);
    if (!StartDecompress(width, height, comps))
        return nullptr;
    return DecodeWhole(height);
}

// Rows are packed without padding, top row first: 640x480 in RGB takes 1920 * 480 = 921600 bytes.
unsigned char *CGraphicsJpeg::DecodeWhole(int height)
{
    const size_t row = size_t(mState->rowLength);
    unsigned char *image = new (std::nothrow) unsigned char[row * size_t(height)];
    if (!image) {
        CloseJpeg();
        return nullptr;
    }
    for (int y = 0; y < height; ++y)
        if (!DecodeRowInto(image + row * y)) {
            delete[] image;
            CloseJpeg();
            return nullptr;
        }
    CloseJpeg();
    return image;
}

bool CGraphicsJpeg::ReadJpegHeader(const char *path, int &width, int &height, int &comps)
{
    SJpegState &s = *mState;
    if (s.reading)
        AbortRead();
    s.in = OpenJpegFile(path);
    if (!s.in || !ReadHeader())
        return false;
    width = int(s.d.image_width);
    height = int(s.d.image_height);
    // The count stored in the file, not the decoded one: a four-component picture reports 4 here,
    // though StartDecompress would refuse it.
    comps = s.d.num_components;
    components = comps;
    AbortRead();
    return true;
}

// Decodes every row and drops it, so the result tells whether the whole picture can be read.
bool CGraphicsJpeg::DecodeAll(const char *path)
{
    int w, h, c;
    if (!OpenJpegRead(path, w, h, c))
        return false;
    std::unique_ptr<unsigned char[]> line(new unsigned char[size_t(mState->rowLength)]);
    bool ok = true;
    for (int y = 0; y < h && ok; ++y)
        ok = ReadJpegLine(line.get());
    CloseJpeg();
    return ok;
}

// Also the normal release after a successful close, which clears removeOnFailure first. The file
// is closed before it is removed, as Windows requires.
void CGraphicsJpeg::AbortWrite()
{
    SJpegState &s = *mState;
    jpeg_destroy_compress(&s.c);
    closeFile(s.out);
    if (s.removeOnFailure)
        std::remove(s.outPath);
    s.writing = false;
}

bool CGraphicsJpeg::OpenJpegWrite(const char *path, int width, int height, int quality)
{
    SJpegState &s = *mState;
    if (s.writing)
        AbortWrite();
    // The path must leave room for its terminator, so 4095 characters is the longest. A refusal
    // here touches no file.
    if (!path || std::strlen(path) >= sizeof s.outPath || width <= 0 || height <= 0 || width > 32767
        || height > 32767)
        return false;
    s.c.err = jumpingErrors(s.err);
    s.removeOnFailure = false;
    if (setjmp(s.err.jump)) {
        AbortWrite();
        return false;
    }
    jpeg_create_compress(&s.c);
    s.writing = true;
    s.out = fopen(path, append ? "ab+" : "wb");
    if (!s.out) {
        AbortWrite();
        return false;
    }
    // A failed fresh file is removed; an appended one keeps what was there.
    std::strcpy(s.outPath, path);
    // Set only once the file is open, so a failed open never deletes a file that was already
    // there.
    s.removeOnFailure = !append;
    startRgbCompress(s.c, s.out, width, height, quality);
    s.width = width;
    s.height = height;
    return true;
}

bool CGraphicsJpeg::WriteJpegLine(const unsigned char *row)
{
    SJpegState &s = *mState;
    if (!s.writing || !row)
        return false;
    if (setjmp(s.err.jump)) {
        AbortWrite();
        return false;
    }
    JSAMPROW rows[1] = {const_cast<JSAMPROW>(row)};
    return jpeg_write_scanlines(&s.c, rows, 1) == 1;
}

bool CGraphicsJpeg::CloseJpegWrite()
{
    SJpegState &s = *mState;
    if (!s.writing)
        return false;
    if (setjmp(s.err.jump)) {
        AbortWrite();
        return false;
    }
    // libjpeg raises an error if fewer rows than announced were written, and the jump then
    // discards the file.
    jpeg_finish_compress(&s.c);
    // fclose flushes the last buffered bytes, so a full disk may show only now. The handle is gone
    // whatever the result, and must be cleared before AbortWrite could close it again.
    const bool ok = fclose(s.out) == 0;
    s.out = nullptr;
    if (!ok) {
        AbortWrite();
        return false;
    }
    s.removeOnFailure = false;
    AbortWrite();
    return true;
}

bool CGraphicsJpeg::WriteJpegFile(
    const char *path, int width, int height, const unsigned char *rgb, int quality)
{
    if (!rgb || !OpenJpegWrite(path, width, height, quality))
        return false;
    const size_t stride = size_t(width) * 3;
    // A failed row has to end the loop at once: after a libjpeg error the compressor is gone.
    for (int y = 0; y < height; ++y)
        if (!WriteJpegLine(rgb + stride * y))
            return false;
    return CloseJpegWrite();
}

long CGraphicsJpeg::WriteJpegToFile(
    FILE *file, int width, int height, const unsigned char *rgb, int quality)
{
    SJpegState &s = *mState;
    if (!file || !rgb || width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return 0;
    // The compressor is shared with the line-by-line writer, so an unfinished write is given up
    // first.
    if (s.writing)
        AbortWrite();
    const long before = ftell(file);
    s.c.err = jumpingErrors(s.err);
    if (setjmp(s.err.jump)) {
        jpeg_destroy_compress(&s.c);
        return 0;
    }
    jpeg_create_compress(&s.c);
    startRgbCompress(s.c, file, width, height, quality);
    const size_t stride = size_t(width) * 3;
    // libjpeg advances next_scanline itself, and it doubles as the row index into rgb.
    while (s.c.next_scanline < s.c.image_height) {
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(rgb + stride * s.c.next_scanline)};
        jpeg_write_scanlines(&s.c, rows, 1);
    }
    jpeg_finish_compress(&s.c);
    jpeg_destroy_compress(&s.c);
    fflush(file);
    // Starting at position 1000 and ending at 9000 returns 8000. The file stays open for its
    // owner; after a failure, bytes already written remain in it.
    return ftell(file) - before;
}

// Call it after any OpenJpegWrite for another picture, since that sets the same width and height.
void CGraphicsJpeg::SetStoredImage(const unsigned char *rgb, int width, int height)
{
    mState->image = rgb;
    mState->width = width;
    mState->height = height;
}

bool CGraphicsJpeg::WriteStoredImage(const char *path, int quality)
{
    // Opened in the mode the real write will use, so appending leaves the existing content alone
    // while a fresh write empties the file already here.
    FILE *probe = path ? fopen(path, append ? "ab+" : "wb") : nullptr;
    if (!probe) {
        // Reported, but the program carries on: a missing folder is no reason to quit.
        fprintf(stderr, "can't open %s\n", path ? path : "");
        return false;
    }
    fclose(probe);
    return WriteJpegFile(path, mState->width, mState->height, mState->image, quality);
}
