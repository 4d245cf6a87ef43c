// PNG decoding of every colour type and depth, encoding, saving, and damaged or oversized input.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Texture2D.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Builds PNGs in memory with libpng and checks what Image makes of them: four bytes a pixel, top
// row first, whatever the source format. encode() turns a PngLayout and packed rows into a file,
// with libpng handing each piece of output to this function, which appends it to the vector given
// as the io pointer. The same helpers supply the damaged input, while headerOnly() writes its
// bytes by hand. Later tests cover saving, files from the test data folder and the checks made
// when a Texture2D is created.
void appendToBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Size, colour type, depth, interlacing, palette and transparency of a PNG to write.
struct PngLayout {
    int width;
    int height;
    int colorType;
    // Bits per sample, not per pixel: RGBA at depth 16 takes eight bytes a pixel.
    int depth;
    bool interlaced = false;
    std::vector<png_color> palette = {};
    // May be shorter than the palette; entries without a value here are opaque.
    std::vector<png_byte> paletteAlpha = {};
    bool grayKey = false;  // tRNS with this gray value
    int grayKeyValue = 0;
};

// A PNG of the layout; rows are already packed for its colour type and depth.
Bytes encode(const PngLayout& layout, std::vector<Bytes> rows) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point. The writer is then freed and an empty
    // result returned, which the decoding test asserts against before it blames the decoder.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendToBytes, nullptr);
    png_set_IHDR(png, info, layout.width, layout.height, layout.depth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty()) {
        png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
    }
    if (!layout.paletteAlpha.empty()) {
        png_set_tRNS(png, info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()),
                     nullptr);
    }
    png_color_16 key{};
    key.gray = static_cast<png_uint_16>(layout.grayKeyValue);
    // A gray picture names one transparent value instead of a list of alphas: with key 7, a pixel
    // of 7 gets alpha 0 and a pixel of 9 stays opaque.
    if (layout.grayKey) png_set_tRNS(png, info, nullptr, 0, &key);
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (Bytes& r : rows) pointers.push_back(r.data());
    // Reads one pointer for each row of the layout's height, so rows must hold that many. Taking
    // all rows at once also lets libpng make the passes of an interlaced picture itself.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct Rgba {
    int r, g, b, a;
};

// Only two opposite corners are compared; in a picture of one pixel they are the same pixel, so
// first and last are equal there.
struct DecodeCase {
    const char* what;
    PngLayout layout;
    std::vector<Bytes> rows;
    Rgba first;  // pixel (0, 0)
    Rgba last;   // pixel (width-1, height-1)
};

Rgba pixel(const eng::Image& image, int x, int y) {
    const auto& d = image.getData();
    std::size_t i = (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    return {d[i], d[i + 1], d[i + 2], d[i + 3]};
}

void expectPixel(const Rgba& got, const Rgba& want, const std::string& what) {
    EXPECT_EQ(got.r, want.r) << what;
    EXPECT_EQ(got.g, want.g) << what;
    EXPECT_EQ(got.b, want.b) << what;
    EXPECT_EQ(got.a, want.a) << what;
}

TEST(ImageTest, EveryColourTypeAndDepthBecomesRgba8) {
    // Samples below 8 bits are stretched to the full range: 0x40 starts with the bits 0 and 1,
    // giving 0 and 255, and the halves of 0x8F give 0x88 and 0xFF. Samples of 16 bits keep their
    // high byte without rounding, so 0xAA01 gives 0xAA, where rounding would give 0xA9. In the
    // 2-bit palette, index 2 has no alpha entry and comes out as 255.
    std::vector<DecodeCase> cases = {
        {"gray 1-bit", {2, 1, PNG_COLOR_TYPE_GRAY, 1}, {{0x40}}, {0, 0, 0, 255}, {255, 255, 255, 255}},
        {"gray 4-bit",
         {2, 1, PNG_COLOR_TYPE_GRAY, 4},
         {{0x8F}},
         {0x88, 0x88, 0x88, 255},
         {255, 255, 255, 255}},
        {"gray 8-bit keyed",
         {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, true, 7},
         {{7, 9}},
         {7, 7, 7, 0},
         {9, 9, 9, 255}},
        {"gray 16-bit",
         {1, 2, PNG_COLOR_TYPE_GRAY, 16},
         {{0x12, 0x34}, {0xFE, 0x00}},
         {0x12, 0x12, 0x12, 255},
         {0xFE, 0xFE, 0xFE, 255}},
        {"gray+alpha 8-bit",
         {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8},
         {{100, 50}},
         {100, 100, 100, 50},
         {100, 100, 100, 50}},
        {"rgb 8-bit", {2, 1, PNG_COLOR_TYPE_RGB, 8}, {{1, 2, 3, 4, 5, 6}}, {1, 2, 3, 255}, {4, 5, 6, 255}},
        {"rgb 16-bit",
         {1, 1, PNG_COLOR_TYPE_RGB, 16},
         {{0xAA, 1, 0xBB, 2, 0xCC, 3}},
         {0xAA, 0xBB, 0xCC, 255},
         {0xAA, 0xBB, 0xCC, 255}},
        {"rgba 8-bit", {1, 1, PNG_COLOR_TYPE_RGBA, 8}, {{9, 8, 7, 6}}, {9, 8, 7, 6}, {9, 8, 7, 6}},
        {"rgba 16-bit",
         {1, 1, PNG_COLOR_TYPE_RGBA, 16},
         {{1, 0, 2, 0, 3, 0, 4, 0}},
         {1, 2, 3, 4},
         {1, 2, 3, 4}},
        {"palette 2-bit with alpha",
         {3, 1, PNG_COLOR_TYPE_PALETTE, 2, false, {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}}, {0, 128}},
         {{0x18}},  // indices 0, 1, 2
         {10, 20, 30, 0},
         {70, 80, 90, 255}},
        {"palette 8-bit",
         {1, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {{1, 1, 1}, {200, 100, 0}}},
         {{1}},
         {200, 100, 0, 255},
         {200, 100, 0, 255}},
        {"rgba interlaced",
         {3, 3, PNG_COLOR_TYPE_RGBA, 8, true},
         {{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, Bytes(12, 0), {0, 0, 0, 0, 0, 0, 0, 0, 5, 6, 7, 8}},
         {1, 1, 1, 1},
         {5, 6, 7, 8}},
    };
    for (const DecodeCase& c : cases) {
        Bytes png = encode(c.layout, c.rows);
        ASSERT_FALSE(png.empty()) << c.what;
        eng::Image image;
        ASSERT_TRUE(image.initWithImageData(png.data(), png.size()))
            << c.what << ": " << image.getLastError();
        EXPECT_EQ(image.getWidth(), c.layout.width) << c.what;
        EXPECT_EQ(image.getHeight(), c.layout.height) << c.what;
        EXPECT_EQ(image.getDataLen(), static_cast<std::size_t>(c.layout.width * c.layout.height * 4))
            << c.what;
        expectPixel(pixel(image, 0, 0), c.first, c.what);
        expectPixel(pixel(image, c.layout.width - 1, c.layout.height - 1), c.last, c.what);
    }
}

Bytes smallPng() {
    PngLayout layout{4, 4, PNG_COLOR_TYPE_RGBA, 8};
    std::vector<Bytes> rows(4, Bytes(16));
    for (int y = 0; y < 4; ++y)
        for (int i = 0; i < 16; ++i) rows[y][i] = static_cast<unsigned char>(y * 16 + i);
    return encode(layout, rows);
}

TEST(ImageTest, DamagedOrTruncatedPngFailsCleanly) {
    Bytes png = smallPng();
    // Tries each shorter length from nothing up to one byte less than the file. A failed load must
    // leave an error text and no pixels, not the rows decoded so far.
    for (std::size_t n = 0; n < png.size(); ++n) {
        eng::Image image;
        EXPECT_FALSE(image.initWithImageData(png.data(), n)) << "prefix " << n;
        EXPECT_FALSE(image.getLastError().empty());
        EXPECT_TRUE(image.getData().empty());
    }
    // XOR with a value other than zero changes the byte in any case. PNG chunks carry a CRC over
    // their type and data, so damage there must be noticed even if the pixels could still be
    // unpacked.
    for (std::size_t at = 8; at < png.size(); ++at) {  // one flipped byte anywhere past the signature
        Bytes bad = png;
        bad[at] ^= 0x5A;
        eng::Image image;
        EXPECT_FALSE(image.initWithImageData(bad.data(), bad.size())) << "byte " << at;
    }
    eng::Image image;
    const unsigned char text[] = "GIF89a not a png";
    EXPECT_FALSE(image.initWithImageData(text, sizeof text));
    EXPECT_FALSE(image.initWithImageData(nullptr, 0));
}

// A signature and an IHDR chunk with a valid CRC, announcing the given size; no image data follows.
Bytes headerOnly(uint32_t width, uint32_t height) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height}) {
        // PNG stores numbers with the highest byte first: 20000 is written as 00 00 4E 20.
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(v >> shift));
    }
    for (unsigned char c : {8, 6, 0, 0, 0}) b.push_back(c);
    // The CRC covers the chunk type and its 13 data bytes, 17 in all, but not the length. It
    // therefore starts at offset 12, after 8 bytes of signature and 4 of length. A wrong CRC would
    // get the file refused as damaged, whatever its size.
    uLong crc = crc32(0, b.data() + 12, 17);
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(crc >> shift));
    return b;
}

TEST(ImageTest, OversizedPicturesAreRefusedBeforeDecoding) {
    // Covers a side too long in either direction, a square that would need 100,000,000 bytes as
    // RGBA, and the largest width the format allows.
    for (auto size : {std::pair<uint32_t, uint32_t>{20000, 10}, {10, 20000}, {5000, 5000}, {0x7FFFFFFF, 1}}) {
        Bytes png = headerOnly(size.first, size.second);
        eng::Image image;
        EXPECT_FALSE(image.initWithImageData(png.data(), png.size())) << size.first << "x" << size.second;
    }
    eng::Image raw;
    // Four bytes are exactly one pixel: 2 by 1 would need eight, and a width of 0 is refused on
    // its own account.
    std::vector<unsigned char> one(4, 0);
    EXPECT_FALSE(raw.initWithRawData(one.data(), one.size(), 2, 1));  // size mismatch
    EXPECT_FALSE(raw.initWithRawData(one.data(), one.size(), 0, 1));
    EXPECT_TRUE(raw.initWithRawData(one.data(), one.size(), 1, 1));
}

TEST(ImageTest, EncodeDecodeRoundTripAndSave) {
    std::vector<unsigned char> rgba;
    // The bytes of the six pixels run up to 5 * 40 + 3 = 203, so none overflows and no alpha
    // reaches 255, which is why hasAlpha() must be true. Alphas as low as 3 would lose colour if
    // the encoder multiplied by them, and the exact comparison would show it.
    for (int i = 0; i < 3 * 2; ++i) {
        for (int k = 0; k < 4; ++k) rgba.push_back(static_cast<unsigned char>(i * 40 + k));
    }
    eng::Image source;
    ASSERT_TRUE(source.initWithRawData(rgba.data(), rgba.size(), 3, 2));
    EXPECT_TRUE(source.hasAlpha());
    Bytes png = source.encodePng();
    eng::Image back;
    ASSERT_TRUE(back.initWithImageData(png.data(), png.size()));
    EXPECT_EQ(back.getData(), rgba);

    // Passing true leaves the alpha out. The red of the second pixel must still be 40 although its
    // alpha was 43, so colours are not darkened on the way. Loading into back again replaces its
    // earlier picture.
    Bytes rgb = source.encodePng(true);
    ASSERT_TRUE(back.initWithImageData(rgb.data(), rgb.size()));
    EXPECT_FALSE(back.hasAlpha());
    EXPECT_EQ(back.getData()[4], rgba[4]);

    std::string folder =
        std::filesystem::temp_directory_path() / ("deadholm-img-" + std::to_string(::getpid()));
    eng::LogRecord::setEcho(false);
    // The folder is not created by the test, so saveToFile() has to make it. The ending is
    // accepted in capitals too.
    ASSERT_TRUE(source.saveToFile(folder + "/shot.PNG"));
    eng::Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile(folder + "/shot.PNG"));
    EXPECT_EQ(loaded.getData(), rgba);
    // Another ending is refused before anything is written, and an Image without pixels cannot be
    // saved under a valid name either.
    EXPECT_FALSE(source.saveToFile(folder + "/shot.jpg"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/shot.jpg"));
    EXPECT_FALSE(eng::Image().saveToFile(folder + "/empty.png"));
    std::filesystem::remove_all(folder);
}

TEST(ImageTest, RealFilesOfSeveralKindsDecode) {
    struct Case {
        const char* file;
        int width, height;
    } cases[] = {
        {"/tmxparser-sainteos/torches.png", 96, 32},                         // palette
        {"/tiled-examples/examples/sticker-knight/map/shadow.png", 64, 64},  // gray
        {"/tiled-examples/examples/sewer_tileset.png", 192, 217},            // rgb
        {"/pytexturepacker/test_case.png", 256, 128},                        // rgba
    };
    for (const Case& c : cases) {
        eng::Image image;
        ASSERT_TRUE(image.initWithImageFile(std::string(DEADHOLM_TESTDATA_DIR) + c.file)) << c.file;
        EXPECT_EQ(image.getWidth(), c.width) << c.file;
        EXPECT_EQ(image.getHeight(), c.height) << c.file;
    }
    eng::Image missing;
    EXPECT_FALSE(missing.initWithImageFile("/no/such/file.png"));
}

TEST(Texture2DTest, CreationChecksItsInput) {
    // Two by two pixels need 16 bytes, so 15 is one short.
    EXPECT_EQ(eng::Texture2D::createWithPixels(2, 2, std::vector<uint8_t>(15)), nullptr);
    // An empty buffer does match 0 * 2 * 4 bytes, so the zero width itself must be what is
    // refused.
    EXPECT_EQ(eng::Texture2D::createWithPixels(0, 2, {}), nullptr);
    // The name given here is returned by getPath(), as the file's path is for the sheet loaded
    // below.
    eng::Texture2D* t = eng::Texture2D::createWithPixels(2, 1, std::vector<uint8_t>(8, 7), "made");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getContentSize(), eng::Size(2, 1));
    EXPECT_EQ(t->getPath(), "made");
    eng::LogRecord::setEcho(false);
    EXPECT_EQ(eng::Texture2D::createWithFile("/no/such/file.png"), nullptr);
    std::string path = std::string(DEADHOLM_TESTDATA_DIR) + "/free-tex-packer/export/sheet.png";
    eng::Texture2D* sheet = eng::Texture2D::createWithFile(path);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->getPixelsWide(), 394);
    EXPECT_EQ(sheet->getPixelsHigh(), 492);
    EXPECT_EQ(sheet->getPath(), path);
}

}  // namespace
