/*
 * Reads and writes JPEG pictures with libjpeg, either whole or row by row. CGraphicsJpeg drives
 * the library and keeps its objects, the file and the flags in State; CGraflibJpeg moves size,
 * depth and pixels between such a coder and its own picture record. Whole-picture calls use a
 * temporary coder, while the row calls share m_coder from open to close. libjpeg errors arrive by
 * longjmp, so a method sets the jump target itself before library calls that may fail: a target
 * set by a method that has returned is dead.
 */
#include "imagelib/CGraflibJpeg.h"
#include "imagelib/PictureLimit.h"

#include <climits>
#include <csetjmp>
#include <cstring>
#include <iostream>
#include <new>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
// jerror.h after jpeglib.h: the warning codes.
#include <jerror.h>

IMAGELIB_NS_BEGIN

// libjpeg's standard manager, leaving by longjmp instead of ending the program.
struct JpegErrorManager
{
    // Must stay the first member: libjpeg only knows this part, and the handlers cast its address
    // back to the whole manager.
    jpeg_error_mgr pub;
    jmp_buf jump;
    void (*emitMessage)(j_common_ptr, int) = nullptr; // libjpeg's own
};

namespace {

// libjpeg expects its error exit not to return. The message is printed first, then setjmp in the
// method that called libjpeg returns 1 and takes its clean-up branch.
void jumpOnError(j_common_ptr info)
{
    (*info->err->output_message)(info);
    longjmp(reinterpret_cast<JpegErrorManager *>(info->err)->jump, 1);
}

// Past the end of the data libjpeg warns and fills the rest of the picture with grey; a
// damaged or cut stream ends the read instead.
void stopAtEndOfData(j_common_ptr info, int level)
{
    // Negative levels are warnings, others are trace messages. Only these two warnings end the
    // read; the rest go to libjpeg's own handler and decoding goes on.
    if (level < 0
        && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER))
        jumpOnError(info);
    (*reinterpret_cast<JpegErrorManager *>(info->err)->emitMessage)(info, level);
}

// Whether `available` bytes can hold the frame the header announces. Arithmetic-coded frames
// have no such floor and are refused; none of our files uses them.
bool frameFitsData(const jpeg_decompress_struct &d, uint64_t available)
{
    if (d.arith_code)
        return false;
    // The block counts are known only after jpeg_read_header. They respect subsampling: a 16 x 16
    // picture with colour at half resolution both ways has 4 + 1 + 1 = 6 blocks.
    uint64_t blocks = 0;
    for (int i = 0; i < d.num_components; ++i)
        blocks += uint64_t(d.comp_info[i].width_in_blocks) * d.comp_info[i].height_in_blocks;
    return PictureLimit::jpegDataSuffices(blocks, available);
}

} // namespace

// Reading and writing have separate libjpeg objects but share the error manager and the file. The
// two flags tell which object exists and still has to be destroyed.
struct CGraphicsJpeg::State
{
    jpeg_decompress_struct decompressor;
    jpeg_compress_struct compressor;
    JpegErrorManager error;
    FILE *file = nullptr;
    bool decompressing = false;
    bool compressing = false;
    // A write error after the start, also in the final flush or the close.
    bool writeFailed = false;
    // Taken from the decompressor's own memory pool, so it disappears with the decompressor and is
    // never freed separately.
    JSAMPARRAY row = nullptr;
    int rowLength = 0;
    std::vector<unsigned char> bytes; // the range's bytes when only a range is decoded
    int writeWidth = 0;
    int writeHeight = 0;
    // Not owned. WriteJpegToStream stores the picture's address and size, and WriteRgbFile uses
    // them later, so the block must still exist then.
    const unsigned char *writeData = nullptr;

    // Errors of the next libjpeg object leave by longjmp to error.jump.
    jpeg_error_mgr *jumpingErrors()
    {
        // jpeg_std_error fills in the whole table afresh, so the handlers are replaced after it.
        // libjpeg's emit_message has to be saved before it is overwritten, or stopAtEndOfData
        // would end up calling itself.
        jpeg_error_mgr *manager = jpeg_std_error(&error.pub);
        error.pub.error_exit = jumpOnError;
        error.emitMessage = error.pub.emit_message;
        error.pub.emit_message = stopAtEndOfData;
        return manager;
    }
    // Drop a read or a write that failed half-way.
    void dropDecompress()
    {
        jpeg_destroy_decompress(&decompressor);
        decompressing = false;
    }
    void dropCompress()
    {
        jpeg_destroy_compress(&compressor);
        compressing = false;
    }
    void closeFile()
    {
        // A failed close matters only for a write, where it means that buffered bytes were lost.
        // This relies on compressing still being set, so a write that is to be checked must close
        // its file before dropCompress.
        if (file && fclose(file) != 0 && compressing)
            writeFailed = true;
        file = nullptr;
    }
};

// The parentheses after State zero the plain C structs of libjpeg, which have no initial values of
// their own.
CGraphicsJpeg::CGraphicsJpeg()
    : m_state(new State())
{
}

// A write still open here is dropped without jpeg_finish_compress, so its file stays incomplete;
// CloseJpegWrite has to come first.
CGraphicsJpeg::~CGraphicsJpeg()
{
    CloseJpegRead();
    if (m_state->compressing)
        m_state->dropCompress();
    m_state->closeFile();
}

// The data comes from memory, from a range of the file or from the file itself, depending on
// memory, length and offset. On success the decompressor stays open for the row methods until
// CloseJpegRead.
bool CGraphicsJpeg::OpenJpegRead(const char *path, int *width, int *height, int *components)
{
    CloseJpegRead();
    State &s = *m_state;
    s.bytes.clear();
    *width = 0;
    *height = 0;
    // The path is not opened in this case. The bytes are not copied either, so they must live
    // until the read is closed.
    if (memory && length > 0)
        return startDecompress(memory, size_t(length), width, height, components);
    s.file = fopen(path, "rb");
    if (!s.file)
        return false;
    if (length > 0) {
        // Decode only the range: a damaged stream cannot run into its neighbours.
        fseek(s.file, 0, SEEK_END);
        const long size = ftell(s.file);
        // The range must lie wholly inside the file: offset 900 with length 200 is refused in a
        // file of 1000 bytes.
        if (offset < 0 || long(offset) + long(length) > size
            || fseek(s.file, offset, SEEK_SET) != 0) {
            s.closeFile();
            return false;
        }
        s.bytes.resize(size_t(length));
        const size_t got = fread(s.bytes.data(), 1, s.bytes.size(), s.file);
        // Closing also clears s.file, which is how startDecompress knows that it has to read from
        // the bytes.
        s.closeFile();
        if (got != s.bytes.size())
            return false;
    } else if (offset != 0 && fseek(s.file, offset, SEEK_SET) != 0) {
        s.closeFile();
        return false;
    }

    if (s.file)
        return startDecompress(nullptr, 0, width, height, components);
    return startDecompress(s.bytes.data(), s.bytes.size(), width, height, components);
}

// Reads the header and starts decompression from the open file, or from the bytes when no
// file is open.
bool CGraphicsJpeg::startDecompress(
    const unsigned char *bytes, size_t size, int *width, int *height, int *components)
{
    State &s = *m_state;
    // The error manager has to be in place before jpeg_create_decompress, since that call can
    // already report an error.
    s.decompressor.err = s.jumpingErrors();
    if (setjmp(s.error.jump)) {
        s.dropDecompress();
        s.closeFile();
        return false;
    }
    jpeg_create_decompress(&s.decompressor);
    s.decompressing = true;
    uint64_t available = size;
    if (s.file) {
        // What is left of the file from here: the data the picture must fit in.
        const int64_t left = PictureLimit::seekAndMeasure(s.file, ftell(s.file));
        if (left < 0) {
            s.dropDecompress();
            s.closeFile();
            return false;
        }
        available = uint64_t(left);
        jpeg_stdio_src(&s.decompressor, s.file);
    } else {
        jpeg_mem_src(&s.decompressor, bytes, (unsigned long)size);
    }
    jpeg_read_header(&s.decompressor, TRUE);
    // The header's size is checked before the decoder allocates anything for it.
    const JDIMENSION headerWidth = s.decompressor.image_width;
    const JDIMENSION headerHeight = s.decompressor.image_height;
    if (!PictureLimit::allows(headerWidth, headerHeight)
        || !frameFitsData(s.decompressor, available)
        || (maxSide > 0
            && (headerWidth > JDIMENSION(maxSide) || headerHeight > JDIMENSION(maxSide)))) {
        s.dropDecompress();
        s.closeFile();
        return false;
    }
    jpeg_start_decompress(&s.decompressor);
    const jpeg_decompress_struct &d = s.decompressor;
    // The record's block size is a 32-bit value.
    if (uint64_t(d.output_width) * d.output_height * d.output_components > uint64_t(INT_MAX)) {
        s.dropDecompress();
        s.closeFile();
        return false;
    }
    s.rowLength = int(d.output_width) * d.output_components;
    // One row is enough, as ReadJpegLine fetches a single row per call.
    s.row = (*s.decompressor.mem->alloc_sarray)(
        reinterpret_cast<j_common_ptr>(&s.decompressor), JPOOL_IMAGE, JDIMENSION(s.rowLength), 1);
    *width = int(d.image_width);
    *height = int(d.image_height);
    *components = d.output_components;
    bytesPerPixel = d.output_components;
    return true;
}

// Returns false without touching the destination when no read is open, after the last row and on a
// decoding error, so a caller can simply loop until false. The destination must hold width *
// components bytes.
bool CGraphicsJpeg::ReadJpegLine(unsigned char *destination)
{
    State &s = *m_state;
    if (!s.decompressing || s.decompressor.output_scanline >= s.decompressor.output_height)
        return false;
    if (setjmp(s.error.jump)) {
        s.dropDecompress();
        return false;
    }
    jpeg_read_scanlines(&s.decompressor, s.row, 1);
    memcpy(destination, s.row[0], size_t(s.rowLength));
    return true;
}

// Decodes rows straight into the block, without the one-row buffer.
bool CGraphicsJpeg::decodeRows(unsigned char *block, int rows)
{
    State &s = *m_state;
    if (!s.decompressing)
        return false;
    if (setjmp(s.error.jump)) {
        s.dropDecompress();
        return false;
    }
    // libjpeg advances output_scanline with each row, so it serves both as loop counter and as row
    // index: with 300 bytes per row, row 10 starts at byte 3000.
    while (s.decompressor.output_scanline < s.decompressor.output_height
        && int(s.decompressor.output_scanline) < rows) {
        JSAMPROW row = block + size_t(s.rowLength) * s.decompressor.output_scanline;
        jpeg_read_scanlines(&s.decompressor, &row, 1);
    }
    return true;
}

// May be called at any time, also twice or with nothing open.
void CGraphicsJpeg::CloseJpegRead()
{
    State &s = *m_state;
    if (s.decompressing) {
        // Finishing a stream that was cut short would report an error; abort instead.
        jpeg_abort_decompress(&s.decompressor);
        s.dropDecompress();
    }
    // While a write is open, the file belongs to that write and must stay open.
    if (!s.compressing)
        s.closeFile();
}

unsigned char *CGraphicsJpeg::ReadJpegFile(
    const char *path, int *width, int *height, int *components)
{
    if (!OpenJpegRead(path, width, height, components))
        return nullptr;
    const size_t rowBytes = size_t(*width) * size_t(*components);
    // Lack of memory gives a null block, which is reported like a damaged picture instead of by an
    // exception. A block that is returned belongs to the caller, to be freed with delete[].
    auto *block = new (std::nothrow) unsigned char[rowBytes * size_t(*height)];
    if (!block || !decodeRows(block, *height)) {
        delete[] block;
        CloseJpegRead();
        return nullptr;
    }
    CloseJpegRead();
    return block;
}

bool CGraphicsJpeg::ReadJpegInfo(const char *path, int16_t *width, int16_t *height, int *components)
{
    int w = 0, h = 0, c = 0;
    const bool ok = OpenJpegRead(path, &w, &h, &c);
    CloseJpegRead();
    if (!ok)
        return false;
    *width = int16_t(w);
    *height = int16_t(h);
    if (components)
        *components = c;
    return true;
}

// Decodes the rows into one scratch row and discards them; it stops at the end or at the first row
// that fails, and does not report which.
void CGraphicsJpeg::SkipJpegFile(const char *path)
{
    int w = 0, h = 0, c = 0;
    if (!OpenJpegRead(path, &w, &h, &c))
        return;
    std::vector<unsigned char> row(size_t(w) * size_t(c));
    while (ReadJpegLine(row.data())) { }
    CloseJpegRead();
}

bool CGraphicsJpeg::OpenJpegWrite(const char *path, int width, int height, int bits, int quality)
{
    State &s = *m_state;
    bytesPerPixel = bits / 8;
    s.writeWidth = width;
    s.writeHeight = height;
    // A failure of an earlier write with this coder must not count against the new one.
    s.writeFailed = false;
    s.compressor.err = s.jumpingErrors();
    if (setjmp(s.error.jump)) {
        s.dropCompress();
        s.closeFile();
        return false;
    }
    jpeg_create_compress(&s.compressor);
    s.compressing = true;
    // In append mode the new JPEG stream goes behind what the file already holds; otherwise an
    // existing file is emptied.
    s.file = fopen(path, append ? "ab+" : "wb");
    if (!s.file) {
        s.dropCompress();
        return false;
    }
    jpeg_stdio_dest(&s.compressor, s.file);
    s.compressor.image_width = JDIMENSION(width);
    s.compressor.image_height = JDIMENSION(height);
    if (bytesPerPixel == 1) {
        s.compressor.input_components = 1;
        s.compressor.in_color_space = JCS_GRAYSCALE;
    } else if (bytesPerPixel == 3) {
        s.compressor.input_components = 3;
        s.compressor.in_color_space = JCS_RGB;
    } else {
        std::cout << "***** CGraphicsJpeg::OpenJpegWrite ByteProPixel not set:" << bytesPerPixel
                  << std::endl;
        s.dropCompress();
        s.closeFile();
        return false;
    }
    // The defaults depend on the input colour space, so that is set before. The quality comes
    // after, because the defaults also set quantization tables and would overwrite it.
    jpeg_set_defaults(&s.compressor);
    jpeg_set_quality(&s.compressor, quality, TRUE);
    // TRUE writes the full tables into the stream, so it can be decoded on its own.
    jpeg_start_compress(&s.compressor, TRUE);
    return true;
}

// Errors are not returned but kept in writeFailed. The compressor is dropped at once, so later
// rows are ignored and CloseJpegWrite only has the file left to close.
void CGraphicsJpeg::WriteJpegLine(const unsigned char *row)
{
    State &s = *m_state;
    if (!s.compressing)
        return;
    if (setjmp(s.error.jump)) {
        s.writeFailed = true;
        s.dropCompress();
        return;
    }
    JSAMPROW rows[1] = {const_cast<JSAMPROW>(row)};
    jpeg_write_scanlines(&s.compressor, rows, 1);
}

void CGraphicsJpeg::CloseJpegWrite()
{
    State &s = *m_state;
    if (s.compressing) {
        // The first pass gets 0 and finishes the stream; an error inside jumps back here with 1
        // and lands in the else branch. Finishing before the announced number of rows was written
        // is such an error.
        if (!setjmp(s.error.jump)) {
            jpeg_finish_compress(&s.compressor);
            // The close flushes what libjpeg handed to the file.
            s.closeFile();
        } else {
            s.writeFailed = true;
        }
        s.dropCompress();
    }
    s.closeFile();
}

bool CGraphicsJpeg::WriteJpegFile(
    const char *path, int width, int height, const unsigned char *block, int bits, int quality)
{
    width = int16_t(width);
    height = int16_t(height);
    if (!OpenJpegWrite(path, width, height, bits, quality))
        return false;
    // Rows are packed without padding. bytesPerPixel was set from bits by OpenJpegWrite.
    for (int i = 0; i < height; ++i)
        WriteJpegLine(block + size_t(i) * width * bytesPerPixel);
    CloseJpegWrite();
    // A full disk often shows only in the last flush.
    return !m_state->writeFailed;
}

// Writes one picture at the current position of the caller's file and leaves the file open. The
// compressor is created and destroyed within the call, so the compressing flag stays untouched.
// Returns the bytes written, 2000 for positions 500 to 2500, or -1 on an error.
int32_t CGraphicsJpeg::WriteJpegToStream(
    FILE *file, int width, int height, const unsigned char *rgb, int quality)
{
    State &s = *m_state;
    s.writeWidth = width;
    s.writeHeight = height;
    s.writeData = rgb;
    const long before = ftell(file);
    jpeg_compress_struct &c = s.compressor;
    c.err = s.jumpingErrors();
    if (setjmp(s.error.jump)) {
        jpeg_destroy_compress(&c);
        return -1;
    }
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, file);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    for (int i = 0; i < height; ++i) {
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(rgb + size_t(i) * width * 3)};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return int32_t(ftell(file) - before);
}

bool CGraphicsJpeg::WriteRgbFile(const char *path, int quality)
{
    State &s = *m_state;
    FILE *file = fopen(path, "wb");
    if (!file) {
        fprintf(stderr, "can't open %s\n", path);
        // Reported by the result: a library never ends the atlas over one file.
        return false;
    }
    const int32_t written
        = WriteJpegToStream(file, s.writeWidth, s.writeHeight, s.writeData, quality);
    // fclose stands first so that the file is closed even when the picture failed; its result also
    // reveals a failed last flush.
    return fclose(file) == 0 && written > 0;
}

// ---------------------------------------------------------------------------------------------

#if !IMAGELIB_RARO3Z
#define IMAGELIB_JPEG_FAIL(code, function, path) SetError(code, function, path)
#else
// The function name is joined to the text at compile time, so it must be a string literal.
#define IMAGELIB_JPEG_FAIL(code, function, path)                                                   \
    (lastError = std::string("CGraflibJpeg::" function " failed:") + (path))
#endif

CGraflibJpeg::~CGraflibJpeg() = default;

// Of the range only offset, length and bytes are used. On failure the picture record keeps its
// earlier contents; on success it takes over the new block without freeing the one before.
bool CGraflibJpeg::Read(const char *path, CFileRange *range)
{
    CGraphicsJpeg coder;
    coder.maxSide = maxSide;
    if (range) {
        coder.offset = range->offset;
        coder.length = range->length;
        coder.memory = range->bytes;
    }
    int w = 0, h = 0, c = 0;
    unsigned char *block = coder.ReadJpegFile(path, &w, &h, &c);
    if (!block) {
        IMAGELIB_JPEG_FAIL(4, "Read", path);
        return false;
    }
    data = block;
    width = w;
    height = h;
    // A grey picture with one component becomes 8 bits, an RGB one with three becomes 24.
    bits = 8 * c;
    return true;
}

#if !IMAGELIB_RARO3Z
// The option and the file object are ignored; the path alone decides where the picture goes.
int CGraflibJpeg::Write(const char *path, int, MRB_CFileIO *)
{
    CGraphicsJpeg coder;
    if (!coder.WriteJpegFile(path, width, height, data, bits, quality)) {
        IMAGELIB_JPEG_FAIL(5, "Write", path);
        return 0;
    }
    return 1;
}
#else
int CGraflibJpeg::Write(const char *path)
{
    CGraphicsJpeg coder;
    // The depth is fixed at 24 in this build, so the block must have three bytes per pixel
    // whatever bits says.
    if (!coder.WriteJpegFile(path, width, height, data, 24, quality)) {
        IMAGELIB_JPEG_FAIL(5, "Write", path);
        return 0;
    }
    return 1;
}
#endif

// The mode is kept in the coder, which is therefore created early. OpenWriteLine reuses that
// coder, but OpenReadLine replaces it and drops the mode.
unsigned char CGraflibJpeg::SetAppendMode(unsigned char flag)
{
    if (!m_coder)
        m_coder.reset(new CGraphicsJpeg);
    m_coder->append = flag != 0;
    return flag;
}

bool CGraflibJpeg::OpenReadLine(const char *path)
{
    // Replacing the coder also closes whatever the earlier one had open.
    m_coder.reset(new CGraphicsJpeg);
    int w = 0, h = 0, c = 0;
    if (!m_coder->OpenJpegRead(path, &w, &h, &c)) {
        IMAGELIB_JPEG_FAIL(4, "OpenReadLine", path);
        return false;
    }
    width = w;
    height = h;
    bits = 8 * c;
    return true;
}

void CGraflibJpeg::ReadLine(unsigned char *destination)
{
    if (m_coder)
        m_coder->ReadJpegLine(destination);
}

void CGraflibJpeg::CloseReadLine()
{
    if (m_coder)
        m_coder->CloseJpegRead();
}

// Width, height, bits and quality must be set before this call, as they go into the JPEG header
// and tables.
bool CGraflibJpeg::OpenWriteLine(const char *path)
{
    if (!m_coder)
        m_coder.reset(new CGraphicsJpeg);
#if !IMAGELIB_RARO3Z
    if (!m_coder->OpenJpegWrite(path, width, height, bits, quality)) {
        SetError(5, "OpenWriteLine", path);
        return false;
    }
    return true;
#else
    return m_coder->OpenJpegWrite(path, width, height, 24, quality);
#endif
}

void CGraflibJpeg::WriteLine(const unsigned char *row)
{
    if (m_coder)
        m_coder->WriteJpegLine(row);
}

// To be called once height rows are written, since it completes the stream and closes the file.
void CGraflibJpeg::CloseWriteLine()
{
    if (m_coder)
        m_coder->CloseJpegWrite();
}

// Fills in size and depth only; data stays as it is. With length 0 the picture is read from the
// offset onwards.
bool CGraflibJpeg::ReadInfo(const char *path, int32_t offset, int32_t length)
{
    CGraphicsJpeg coder;
    coder.offset = offset;
    coder.length = length;
    int16_t w = 0, h = 0;
    int c = 0;
    if (!coder.ReadJpegInfo(path, &w, &h, &c))
        return false;
    width = w;
    height = h;
    bits = 8 * c;
    return true;
}

#undef IMAGELIB_JPEG_FAIL

IMAGELIB_NS_END
