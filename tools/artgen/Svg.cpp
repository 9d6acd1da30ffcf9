/*
 * Turns SVG bytes into an Image by letting librsvg draw onto a cairo surface, then converting that
 * surface pixel by pixel. The file version only loads the bytes and passes its path on as the
 * error prefix, so both entry points share one drawing path.
 */
#include "tools/artgen/Svg.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace artgen {

Image RasterizeSvg(const std::string& path, int width, int height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return RasterizeSvgText(text, width, height, path);
}

Image RasterizeSvgText(const std::string& svg, int width, int height, const std::string& name) {
    if (width <= 0 || height <= 0) throw std::runtime_error(name + ": no room to draw into");
    GError* error = nullptr;
    // The unique_ptrs here and below release the handle, surface and context on every exit,
    // including the throws.
    std::unique_ptr<RsvgHandle, void (*)(gpointer)> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error), g_object_unref);
    if (!handle) {
        // The message belongs to the GError, so it is copied before the error is freed.
        const std::string why = error ? error->message : "not an SVG";
        if (error) g_error_free(error);
        throw std::runtime_error(name + ": " + why);
    }
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(cairo_create(surface.get()), cairo_destroy);
    // render_document fits the viewBox into the viewport, keeping aspect and centring.
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        const std::string why = error ? error->message : "cannot be drawn";
        if (error) g_error_free(error);
        throw std::runtime_error(name + ": " + why);
    }
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface.get());
    // Cairo's ARGB32 is premultiplied, one native-endian 32-bit word per pixel: so is Image.
    Image out(width, height);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // The stride is in bytes and may exceed width * 4, so rows are stepped on the byte pointer
    // before the cast.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            // For example, 0x80400000 gives red 64/255 and alpha 128/255, about 0.25 and 0.5.
            out.at(x, y) = {((p >> 16) & 0xFF) / 255.f, ((p >> 8) & 0xFF) / 255.f, (p & 0xFF) / 255.f, ((p >> 24) & 0xFF) / 255.f};
        }
    }
    return out;
}

}  // namespace artgen
