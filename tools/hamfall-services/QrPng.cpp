#include "QrPng.h"

#include <png.h>
#include <qrencode.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace hamfall::services {

namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

}  // namespace

int QrPng::ClampSize(int size) { return std::clamp(size, minSize, maxSize); }

std::string QrPng::Make(const std::string& text, int size) {
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1),
                                                    QRcode_free);
    if (!code) return {};
    const int side = ClampSize(size);
    const int modules = code->width;
    // The largest whole scale that leaves the quiet zone; a code too big for the image still
    // gets one pixel a module and the image grows to hold it.
    const int scale = std::max(1, side / (modules + 2 * quietModules));
    const int width = std::max(side, (modules + 2 * quietModules) * scale);
    const int offset = (width - modules * scale) / 2;

    std::vector<png_byte> pixels(static_cast<size_t>(width) * static_cast<size_t>(width), 255);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            if (!(code->data[y * modules + x] & 1)) continue;
            for (int dy = 0; dy < scale; ++dy) {
                png_byte* row = &pixels[static_cast<size_t>(offset + y * scale + dy) * static_cast<size_t>(width)];
                std::fill_n(row + offset + x * scale, scale, png_byte{0});
            }
        }
    }

    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendToString, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(width), 8, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < width; ++y) png_write_row(png, &pixels[static_cast<size_t>(y) * static_cast<size_t>(width)]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace hamfall::services
