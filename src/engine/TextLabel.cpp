#include "engine/TextLabel.h"

#include "engine/Canvas.h"
#include "engine/Fields.h"
#include "engine/FontCache.h"
#include "engine/Graphics.h"
#include "engine/Image.h"
#include "engine/TextImageCache.h"
#include "engine/Transform.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// A stretch of one line drawn in a single style.
struct Run {
    std::string text;
    int style = -1;  // -1: the plain colour
};

// Splits at newlines and at "^" followed by a digit. A style carries on over line breaks:
// "A^1B\nC" gives a plain A and a B in style 1, then C in style 1 on the second line. Empty text
// still gives one empty line.
std::vector<std::vector<Run>> Parse(const std::string& text) {
    std::vector<std::vector<Run>> lines(1);
    int style = -1;
    Run run;
    // Drops empty runs, so codes in a row or at a line's end leave nothing to measure or render.
    auto flush = [&] {
        if (!run.text.empty()) lines.back().push_back(run);
        run.text.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
            flush();
            style = text[++i] - '0';
            run.style = style;
            continue;
        }
        if (c == '\n') {
            flush();
            lines.emplace_back();
            continue;
        }
        run.style = style;
        run.text += c;
    }
    flush();
    return lines;
}

// std::lround for the values a channel takes (0 … 255 and a hair): the same result, as adding a
// half to a float is exact in double, without a library call per channel.
std::uint8_t Round(float v) { return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(v) + 0.5)); }

// Source-over of one straight-alpha pixel onto another.
void Blend(std::uint8_t* d, float r, float g, float b, float a) {
    if (a <= 0) return;
    const float da = d[3] / 255.0f;
    const float oa = a + da * (1 - a);
    auto mix = [&](float s, std::uint8_t dc) {
        return Round(std::clamp((s * a + dc / 255.0f * da * (1 - a)) / oa, 0.0f, 1.0f) * 255);
    };
    d[0] = mix(r, d[0]);
    d[1] = mix(g, d[1]);
    d[2] = mix(b, d[2]);
    d[3] = Round(oa * 255);
}

// Paints a glyph surface's coverage into the buffer, coloured by a vertical gradient over the
// line (rows `lineTop` … `lineTop + lineHeight`).
void Paint(std::vector<std::uint8_t>& buf, int bufW, int bufH, SDL_Surface* glyphs, int x0, int y0, int lineTop,
           int lineHeight, const Color& top, const Color& bottom) {
    // Blended text comes as ARGB8888 already: read it where it is instead of copying it.
    const bool converted = glyphs->format->format != SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* s = converted ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0) : glyphs;
    if (!s) return;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const int by = y0 + y;
        if (by < 0 || by >= bufH) continue;
        const float t = std::clamp(static_cast<float>(by - lineTop) / std::max(1, lineHeight), 0.0f, 1.0f);
        const Color c = Color::LerpUnclamped(top, bottom, t);
        // A fully covered pixel of an opaque colour hides what is under it: Blend gives the
        // colour itself, so it is worked out once a row.
        const bool opaque = c.a == 1;
        const std::uint8_t full[4] = {Round(std::clamp(c.r, 0.0f, 1.0f) * 255),
                                      Round(std::clamp(c.g, 0.0f, 1.0f) * 255),
                                      Round(std::clamp(c.b, 0.0f, 1.0f) * 255), 255};
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const int bx = x0 + x;
            if (bx < 0 || bx >= bufW) continue;
            const std::uint32_t alpha = row[x] >> 24;
            std::uint8_t* d = &buf[(static_cast<std::size_t>(by) * bufW + bx) * 4];
            if (alpha == 255 && opaque) {
                std::memcpy(d, full, 4);
                continue;
            }
            Blend(d, c.r, c.g, c.b, (alpha / 255.0f) * c.a);
        }
    }
    SDL_UnlockSurface(s);
    if (converted) SDL_FreeSurface(s);
}

std::array<TextStyle, 10> DefaultStyles() {
    const Color brown{0.29f, 0.17f, 0.1f, 1};
    return {{
        {{1.0f, 0.95f, 0.45f, 1}, {1.0f, 0.62f, 0.1f, 1}, brown},                      // ^0 gold
        {{1.0f, 1.0f, 1.0f, 1}, {0.62f, 0.85f, 1.0f, 1}, {0.1f, 0.22f, 0.45f, 1}},     // ^1 ice
        {{0.75f, 1.0f, 0.55f, 1}, {0.25f, 0.75f, 0.2f, 1}, {0.08f, 0.28f, 0.08f, 1}},  // ^2 green
        {{1.0f, 0.7f, 0.85f, 1}, {0.95f, 0.25f, 0.45f, 1}, {0.4f, 0.05f, 0.15f, 1}},   // ^3 pink
        {{1.0f, 0.55f, 0.35f, 1}, {0.85f, 0.12f, 0.08f, 1}, {0.3f, 0.03f, 0.02f, 1}},  // ^4 red
        {{0.85f, 0.7f, 1.0f, 1}, {0.5f, 0.25f, 0.9f, 1}, {0.18f, 0.06f, 0.35f, 1}},    // ^5 violet
        {{0.7f, 1.0f, 1.0f, 1}, {0.1f, 0.7f, 0.8f, 1}, {0.02f, 0.25f, 0.3f, 1}},       // ^6 teal
        {{1.0f, 1.0f, 1.0f, 1}, {0.8f, 0.8f, 0.85f, 1}, brown},                        // ^7 silver
        {{1.0f, 0.85f, 0.6f, 1}, {0.75f, 0.45f, 0.2f, 1}, brown},                      // ^8 bronze
        {{0.35f, 0.25f, 0.2f, 1}, {0.2f, 0.12f, 0.08f, 1}, Color::Clear()},            // ^9 dark ink
    }};
}

}  // namespace

TextLabel::TextLabel() = default;
TextLabel::~TextLabel() = default;

// One table for all labels. Commit reads it while rasterising, so edited colours appear when a
// label is next rasterised.
std::array<TextStyle, 10>& TextLabel::Styles() {
    static std::array<TextStyle, 10> styles = DefaultStyles();
    return styles;
}

void TextLabel::ResetShared() {
    Styles() = DefaultStyles();
    TextImageCache::Clear();
    FontCache::Clear();
}

// Only stores the text; the next Commit notices the difference and makes the new image.
void TextLabel::SetText(std::string value) { text = std::move(value); }

// Must follow the same rule as Parse, or the plain text would differ from what is drawn. A caret
// without a digit stays: "^1Hi^" becomes "Hi^".
std::string TextLabel::StripStyleCodes(std::string_view t) {
    std::string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '^' && i + 1 < t.size() && t[i + 1] >= '0' && t[i + 1] <= '9') {
            ++i;
            continue;
        }
        out += t[i];
    }
    return out;
}

bool TextLabel::LookChanged() const {
    // Field by field, without building anything: labels are asked on every drawn frame.
    return font != committed.font || size != committed.size || lineSpacing != committed.lineSpacing ||
           outlineWidth != committed.outlineWidth || alignment != committed.alignment ||
           outlineColor != committed.outlineColor || capitals != committed.capitals || text != committed.text;
}

// Converts pixels back to label units, with the outline padding included: 300 pixels at scale 2
// are 150 units.
Vector2 TextLabel::RenderedSize() const {
    if (!image || committedScale <= 0) return {0, 0};
    return {image->Width() / committedScale, image->Height() / committedScale};
}

// The text's lines and their measures at one raster scale: what the image is drawn from, and
// what a layout measures without drawing.
struct TextLabel::Layout {
    TTF_Font* font = nullptr;
    int pixels = 0;
    std::vector<std::vector<Run>> lines;
    std::vector<int> widths;
    int width = 0, outline = 0, styleOutline = 0, pad = 0, lineHeight = 0, advance = 0;
    int ImageWidth() const { return width + 2 * pad; }
    int ImageHeight() const { return lineHeight + advance * (static_cast<int>(lines.size()) - 1) + 2 * pad; }
};

TextLabel::Layout TextLabel::LayOut(float scale) const {
    Layout l;
    const int pixels = std::max(4, static_cast<int>(std::lround(size * scale)));
    l.pixels = pixels;
    l.font = FontCache::Get(font, pixels);
    if (!l.font) return l;
    std::string shown = text;
    if (capitals)
        for (char& ch : shown)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    l.lines = Parse(shown);
    l.outline = std::max(0, static_cast<int>(std::lround(outlineWidth * scale)));
    // Styles carry an outline of their own, about a twelfth of the line.
    l.styleOutline = std::max(1, pixels / 12);
    l.pad = std::max(l.outline, l.styleOutline);
    l.lineHeight = TTF_FontHeight(l.font);
    l.advance = static_cast<int>(std::lround(l.lineHeight * (1 + lineSpacing)));
    for (const auto& line : l.lines) {
        int w = 0;
        for (const Run& r : line) {
            int rw = 0, rh = 0;
            TTF_SizeUTF8(l.font, r.text.c_str(), &rw, &rh);
            w += rw;
        }
        l.widths.push_back(w);
        l.width = std::max(l.width, w);
    }
    return l;
}

Vector2 TextLabel::MeasuredSize() const {
    const Layout l = LayOut(kMeasureScale);
    if (!l.font || l.width <= 0) return {0, 0};
    return {l.ImageWidth() / kMeasureScale, l.ImageHeight() / kMeasureScale};
}

namespace {

void AppendBytes(std::string& key, const void* data, std::size_t n) { key.append(static_cast<const char*>(data), n); }

void AppendColor(std::string& key, const Color& c) {
    const float channels[] = {c.r, c.g, c.b, c.a};
    AppendBytes(key, channels, sizeof channels);
}

}  // namespace

std::string TextLabel::CacheKey(const Layout& l) const {
    // Everything the pixels are made from, once the layout has turned sizes into pixels.
    std::string key = font;
    key += '\0';
    // One line sits the same whatever its alignment (price tags are made centred, then set left).
    const int aligned = l.lines.size() > 1 ? static_cast<int>(alignment) : -1;
    const int numbers[] = {l.pixels, l.outline, l.advance, aligned};
    AppendBytes(key, numbers, sizeof numbers);
    AppendColor(key, outlineColor);
    bool used[10] = {};
    for (const auto& line : l.lines) {
        for (const Run& r : line) {
            if (r.style >= 0) used[r.style] = true;
            key += static_cast<char>('0' + r.style + 1);
            key += r.text;
            key += '\0';
        }
        key += '\n';
    }
    for (std::size_t i = 0; i < 10; ++i) {
        if (!used[i]) continue;
        key += static_cast<char>('0' + i);
        AppendColor(key, Styles()[i].top);
        AppendColor(key, Styles()[i].bottom);
        AppendColor(key, Styles()[i].outline);
    }
    return key;
}

void TextLabel::Commit() {
    if (!Graphics::IsOpen()) return;
    const float scale = Graphics::RasterScale();
    // Also when the last look made no image (nothing but style codes): nothing to redo.
    if (scale == committedScale && !LookChanged()) return;
    committed = {font, size, lineSpacing, outlineWidth, alignment, outlineColor, capitals, text};
    committedScale = scale;
    image.reset();
    const Layout layout = LayOut(scale);
    TTF_Font* f = layout.font;
    if (!f) return;
    const auto& lines = layout.lines;
    const auto& widths = layout.widths;
    const int width = layout.width, outline = layout.outline, styleOutline = layout.styleOutline;
    const int pad = layout.pad, lineHeight = layout.lineHeight, advance = layout.advance;
    const int bufW = layout.ImageWidth();
    const int bufH = layout.ImageHeight();
    if (width <= 0) return;
    const std::string key = CacheKey(layout);
    if ((image = TextImageCache::Find(key))) return;
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(bufW) * bufH * 4, 0);

    // Outlines first, all of them, so no outline covers a neighbouring glyph's fill. Each width
    // of outline has a face of its own, so no face's traced glyphs are thrown away.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t li = 0; li < lines.size(); ++li) {
            const int lineTop = pad + static_cast<int>(li) * advance;
            int x = pad;
            if (alignment == TextAlignment::Center) x += (width - widths[li]) / 2;
            if (alignment == TextAlignment::Right) x += width - widths[li];
            for (const Run& r : lines[li]) {
                int rw = 0, rh = 0;
                TTF_SizeUTF8(f, r.text.c_str(), &rw, &rh);
                const TextStyle* style = r.style >= 0 ? &Styles()[static_cast<std::size_t>(r.style)] : nullptr;
                const Color outlineOf = style ? style->outline : outlineColor;
                const int o = style ? styleOutline : outline;
                if (pass == 0 && o > 0 && outlineOf.a > 0) {
                    TTF_Font* outlined = FontCache::Get(font, layout.pixels, o);
                    if (SDL_Surface* s =
                            outlined ? TTF_RenderUTF8_Blended(outlined, r.text.c_str(), SDL_Color{255, 255, 255, 255})
                                     : nullptr) {
                        Paint(buf, bufW, bufH, s, x - o, lineTop - o, lineTop, lineHeight, outlineOf, outlineOf);
                        SDL_FreeSurface(s);
                    }
                } else if (pass == 1) {
                    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.text.c_str(), SDL_Color{255, 255, 255, 255})) {
                        Paint(buf, bufW, bufH, s, x, lineTop, lineTop, lineHeight, style ? style->top : Color::White(),
                              style ? style->bottom : Color::White());
                        SDL_FreeSurface(s);
                    }
                }
                x += rw;
            }
        }
    }
    image = std::make_shared<Image>(bufW, bufH, std::move(buf));
    TextImageCache::Store(key, image);
}

void TextLabel::Draw(Canvas& canvas) {
    if (text.empty()) return;
    Commit();
    if (!image) return;
    const Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    const Vector2 own = RenderedSize();
    const Vector2 s{own.x * scale.x, own.y * scale.y};
    // The anchor counts row by row from the upper left: 5 is column 2, row 1, the middle of the
    // right edge.
    const int a = static_cast<int>(anchor);
    const int column = a % 3, row = a / 3;  // 0 left/upper … 2 right/lower
    Vector3 centre = t.Position();
    // Moves from the anchored point to the image's centre, with y pointing up. A 100 by 40 label
    // anchored upper left has its centre 50 to the right and 20 below.
    centre.x += (1 - column) * s.x / 2;
    centre.y += (row - 1) * s.y / 2;
    canvas.DrawImage(*image, centre, s, t.EulerAngles().z, color);
}

void TextLabel::ReportFields(Fields& f) const {
    f("text", text)("font", font)("size", size)("lineSpacing", lineSpacing)("anchor", anchor)("alignment", alignment)(
        "color", color);
}

}  // namespace engine
