// PNG decoding into RGBA8 and PNG encoding, on libpng with its errors turned into results.
#include "engine/sprites/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

namespace eng {

namespace {

// libpng reports errors by longjmp; this state lives in memory the jump does not discard, and holds
// plain C buffers so that no C++ destructor is ever jumped over.
// The decoded rows go straight into `pixels`, the image's own buffer: it lives outside the frames the
// jump unwinds, and is sized once the header has been checked against the bounds.
struct PngReadState {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    std::vector<uint8_t>* pixels = nullptr;
    png_bytep* rows = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    char error[256] = {0};
};

// Memory a single chunk may claim (text, profiles, unknown chunks). Pictures need none of these.
constexpr png_alloc_size_t kMaxChunkBytes = 1024 * 1024;
// Ancillary chunks of the kinds that libpng keeps in memory, counted over the whole file.
constexpr png_uint_32 kMaxCachedChunks = 64;

// Only the chunks that shape the pixels are read: every ancillary chunk except the transparency one is
// skipped without being held in memory, whatever length it claims. Gamma, colour profiles and texts
// never changed the decoded pixels here, so nothing is lost.
void limitChunks(png_structp png) {
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxCachedChunks);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
}

// Sizes the image's buffer; false when the memory is not there (never a throw under libpng's jump).
bool reservePixels(std::vector<uint8_t>& pixels, std::size_t bytes) {
    try {
        pixels.assign(bytes, 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void onPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
    std::snprintf(state->error, sizeof state->error, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
    if (state->size - state->pos < count) png_error(png, "truncated PNG data");
    std::memcpy(out, state->data + state->pos, count);
    state->pos += count;
}

// Expands every colour type and depth to 8-bit RGBA.
void requestRgba8(png_structp png, png_infop info) {
    png_byte colorType = png_get_color_type(png, info);
    png_byte depth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

void decodeInto(png_structp png, png_infop info, PngReadState* state) {
    png_set_read_fn(png, state, readFromMemory);
    limitChunks(png);
    png_read_info(png, info);
    state->width = png_get_image_width(png, info);
    state->height = png_get_image_height(png, info);
    if (static_cast<long>(state->width) * static_cast<long>(state->height) > Image::kMaxPixels) {
        png_error(png, "image too large");
    }
    requestRgba8(png, info);
    std::size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes != static_cast<std::size_t>(state->width) * 4) png_error(png, "unexpected row layout");
    bool reserved = reservePixels(*state->pixels, rowBytes * state->height);
    state->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * state->height));
    if (!reserved || !state->rows) png_error(png, "out of memory");
    unsigned char* first = state->pixels->data();
    for (png_uint_32 y = 0; y < state->height; ++y) state->rows[y] = first + y * rowBytes;
    png_read_image(png, state->rows);
    png_read_end(png, nullptr);  // a file cut before its end chunk counts as damaged
}

// Runs the decode under libpng's error jump; true when the pixels are complete.
bool decodePng(PngReadState* state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, onPngError, onPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        decodeInto(png, info, state);
        ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

struct PngWriteState {
    std::vector<unsigned char>* out = nullptr;
    char error[256] = {0};
};

void onPngWriteError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
    std::snprintf(state->error, sizeof state->error, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void writeToMemory(png_structp png, png_bytep data, png_size_t count) {
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    state->out->insert(state->out->end(), data, data + count);
}

void flushNothing(png_structp) {}

bool encodeRows(PngWriteState* state, png_bytep* rows, int width, int height, bool rgb) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state, onPngWriteError, onPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, state, writeToMemory, flushNothing);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        if (rgb) png_set_filler(png, 0, PNG_FILLER_AFTER);  // drops the 4th byte of each pixel
        png_write_image(png, rows);
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return ok;
}

bool hasExtension(const std::string& path, const char* ext) {
    std::size_t n = std::strlen(ext);
    if (path.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = path[path.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ext[i]) return false;
    }
    return true;
}

}  // namespace

bool Image::fail(const std::string& why) {
    _lastError = why;
    _width = 0;
    _height = 0;
    std::vector<uint8_t>().swap(_pixels);  // a decode cut short gives its memory back
    return false;
}

bool Image::isPng(const unsigned char* data, std::size_t size) {
    return data && size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

bool Image::initWithImageFile(const std::string& nameOrPath) {
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(nameOrPath);
    if (bytes.empty()) return fail("cannot read " + nameOrPath);
    return initWithImageData(bytes.data(), bytes.size());
}

bool Image::initWithImageData(const unsigned char* data, std::size_t size) {
    if (!isPng(data, size)) return fail("not a PNG picture");
    PngReadState state;
    state.data = data;
    state.size = size;
    state.pixels = &_pixels;
    bool ok = decodePng(&state);
    std::free(state.rows);
    if (!ok) return fail(std::string("damaged PNG: ") + (state.error[0] ? state.error : "unreadable"));
    _width = static_cast<int>(state.width);
    _height = static_cast<int>(state.height);
    _lastError.clear();
    return true;
}

bool Image::initWithRawData(const unsigned char* rgba, std::size_t size, int width, int height) {
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<long>(width) * height > kMaxPixels) {
        return fail("bad picture size");
    }
    std::size_t needed = static_cast<std::size_t>(width) * height * 4;
    if (size != needed) return fail("pixel data does not match the size");
    _width = width;
    _height = height;
    _pixels.assign(rgba, rgba + needed);
    _lastError.clear();
    return true;
}

bool Image::hasAlpha() const {
    for (std::size_t i = 3; i < _pixels.size(); i += 4) {
        if (_pixels[i] != 0xFF) return true;
    }
    return false;
}

std::vector<unsigned char> Image::encodePng(bool isToRGB) const {
    std::vector<unsigned char> out;
    if (_pixels.empty()) return out;
    std::vector<png_bytep> rows(static_cast<std::size_t>(_height));
    for (int y = 0; y < _height; ++y) {
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(_pixels.data() + static_cast<std::size_t>(y) * _width * 4);
    }
    PngWriteState state;
    state.out = &out;
    if (!encodeRows(&state, rows.data(), _width, _height, isToRGB)) {
        log("Image: PNG encoding failed: %s", state.error);
        out.clear();
    }
    return out;
}

bool Image::saveToFile(const std::string& fullPath, bool isToRGB) const {
    if (!hasExtension(fullPath, ".png")) {
        log("Image: cannot save %s: only PNG files can be written", fullPath.c_str());
        return false;
    }
    std::vector<unsigned char> png = encodePng(isToRGB);
    if (png.empty()) return false;
    // Pictures are for anyone to look at, unlike saved data.
    return FileUtils::getInstance()->writeStringToFile(std::string(png.begin(), png.end()), fullPath, 0644);
}

}  // namespace eng
