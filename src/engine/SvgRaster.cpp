/*
 * Reads SVG text with librsvg and draws it through Cairo into straight-alpha RGBA bytes. Size and
 * Render each open their own handle and release it before returning, so they share no state and
 * can be called in any order. Failures are logged under the file name passed in and come back as
 * nothing.
 */
#include "engine/SvgRaster.h"

#include "engine/Log.h"

#include <librsvg/rsvg.h>

namespace engine {

namespace {

// The caller owns the handle and must release it with g_object_unref. Null means the error has
// already been logged and freed.
RsvgHandle* Open(const std::string& svgText, const std::string& file) {
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &error);
    if (!handle) {
        Log::Error("Cannot read the art " + file + ": " + (error ? error->message : "unknown error"));
        if (error) g_error_free(error);
    }
    return handle;
}

}  // namespace

std::optional<Vector2> SvgRaster::Size(const std::string& svgText, const std::string& file) {
    RsvgHandle* handle = Open(svgText, file);
    if (!handle) return std::nullopt;
    gdouble w = 0, h = 0;
    // False when the document's width or height is missing or a percentage, as neither gives a
    // size in pixels.
    const bool known = rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h);
    g_object_unref(handle);
    if (!known || w <= 0 || h <= 0) {
        Log::Error("The art " + file + " has no width and height");
        return std::nullopt;
    }
    return Vector2{static_cast<float>(w), static_cast<float>(h)};
}

std::optional<RgbaPixels> SvgRaster::Render(const std::string& svgText, int width, int height,
                                            const std::string& file) {
    RsvgHandle* handle = Open(svgText, file);
    if (!handle) return std::nullopt;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // Whole pixels rarely keep the art's proportions exactly; stretch it to fill them, as
    // fitting it inside would leave half-transparent edges that show when stretched further.
    gdouble docWidth = 0, docHeight = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &docWidth, &docHeight) || docWidth <= 0 || docHeight <= 0) {
        // Without a size of its own the document gets the raster as its viewport, and the scale
        // below becomes 1.
        docWidth = width;
        docHeight = height;
    }
    // Each axis has its own factor: art of 10.5 by 20 drawn at 11 by 20 is scaled by about 1.048
    // across and 1 down. The viewport stays in document units because the context already scales.
    cairo_scale(cr, width / docWidth, height / docHeight);
    RsvgRectangle viewport{0, 0, docWidth, docHeight};
    GError* error = nullptr;
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        Log::Error("Cannot draw the art " + file + ": " + (error ? error->message : "unknown error"));
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(surface);
    RgbaPixels out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so source rows are stepped by stride in bytes while the output is
    // packed tightly.
    const int stride = cairo_image_surface_get_stride(surface);
    // Cairo keeps premultiplied native-endian ARGB words; the device wants straight RGBA bytes.
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        std::uint8_t* dst = out.rgba.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Divides the alpha back out, with a / 2 added to round to nearest: alpha 128 and red
            // 64 give (64 * 255 + 64) / 128 = 128. Alpha 0 would divide by zero, and alpha 255
            // needs no change.
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            // A channel slightly above its alpha would pass 255 and wrap in the cast: 101 at alpha
            // 100 comes to 258 and is capped.
            dst[4 * x] = static_cast<std::uint8_t>(r > 255 ? 255 : r);
            dst[4 * x + 1] = static_cast<std::uint8_t>(g > 255 ? 255 : g);
            dst[4 * x + 2] = static_cast<std::uint8_t>(b > 255 ? 255 : b);
            dst[4 * x + 3] = static_cast<std::uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace engine
