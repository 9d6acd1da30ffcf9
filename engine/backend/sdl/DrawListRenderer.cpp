#include "engine/backend/sdl/DrawListRenderer.h"

#include <SDL2/SDL.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"

namespace kw {
namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(mathf::Clamp01(v) * 255.f)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }


bool IsSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}
}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, TextEngine& text, SDL_Surface* target)
    : m_renderer(renderer), m_target(target), m_software(IsSoftware(renderer)), m_textures(renderer, m_software), m_texts(renderer, text) {
    m_texts.SetForSoftware(m_software);
}

// Two triangles in the UI's quad order (0 1 2, 0 2 3) that span an upright rectangle with
// texture coordinates running the same way and one colour.
bool DrawListRenderer::AsRectQuad(const DrawVertex* v, RectQuad& q) {
    if (!(v[0].pos == v[3].pos && v[2].pos == v[4].pos && v[0].uv == v[3].uv && v[2].uv == v[4].uv)) return false;
    const DrawVertex& a = v[0];  // the four corners: a, b, c, d
    const DrawVertex& b = v[1];
    const DrawVertex& c = v[2];
    const DrawVertex& d = v[5];
    if (!(a.color == b.color && a.color == c.color && a.color == d.color)) return false;
    const bool verticalFirst = a.pos.x == b.pos.x && b.pos.y == c.pos.y && c.pos.x == d.pos.x && d.pos.y == a.pos.y;
    const bool horizontalFirst = a.pos.y == b.pos.y && b.pos.x == c.pos.x && c.pos.y == d.pos.y && d.pos.x == a.pos.x;
    if (!verticalFirst && !horizontalFirst) return false;
    const float x0 = std::min(a.pos.x, c.pos.x), x1 = std::max(a.pos.x, c.pos.x);
    const float y0 = std::min(a.pos.y, c.pos.y), y1 = std::max(a.pos.y, c.pos.y);
    if (x1 <= x0 || y1 <= y0) return false;
    // u grows with x and v with downward y at every corner: no flips, no rotation.
    float u0 = 0, u1 = 0, t0 = 0, t1 = 0;
    for (const DrawVertex* p : {&a, &b, &c, &d}) {
        (p->pos.x == x0 ? u0 : u1) = p->uv.x;
        (p->pos.y == y1 ? t0 : t1) = p->uv.y;
    }
    for (const DrawVertex* p : {&a, &b, &c, &d})
        if (p->uv.x != (p->pos.x == x0 ? u0 : u1) || p->uv.y != (p->pos.y == y1 ? t0 : t1)) return false;
    if (u1 < u0 || t1 < t0) return false;
    q = {x0, y0, x1, y1, u0, t0, u1, t1, a.color};
    return true;
}

size_t DrawListRenderer::FirstVisibleCmd(const DrawList& list, float viewWidth, float viewHeight, bool* covered) {
    if (covered) *covered = false;
    // The last plain opaque rectangle over the whole view hides everything drawn before it (a
    // window's backdrop over the windows it covers): drawing starts there.
    for (size_t k = list.cmds.size(); k-- > 0;) {
        const DrawCmd& c = list.cmds[k];
        if (c.kind != DrawCmd::Kind::Triangles || c.texture || c.clipped) continue;
        const uint32_t end = c.firstVertex + c.vertexCount;
        if (end > list.vertices.size()) continue;
        for (uint32_t i = c.firstVertex; i + 6 <= end; i += 6) {
            RectQuad q;
            if (AsRectQuad(&list.vertices[i], q) && q.color.a >= 1.f && q.x0 <= 0 && q.y0 <= 0 && q.x1 >= viewWidth &&
                q.y1 >= viewHeight) {
                if (covered) *covered = true;
                return k;
            }
        }
    }
    return 0;
}

void DrawListRenderer::DrawRectQuad(const TextureCache::Found& found, const RectQuad& q) {
    SDL_Texture* tex = found.texture;
    const SDL_Color col = ToSdl(q.color);
    const SDL_FRect dst{q.x0, m_viewHeight - q.y1, q.x1 - q.x0, q.y1 - q.y0};
    if (!tex) {
        if (col.a == 255 && m_software) {
            const int x = static_cast<int>(std::lround(dst.x)), y = static_cast<int>(std::lround(dst.y));
            FillOpaque({x, y, static_cast<int>(std::lround(dst.x + dst.w)) - x, static_cast<int>(std::lround(dst.y + dst.h)) - y},
                       col);
            return;
        }
        SDL_SetRenderDrawColor(m_renderer, col.r, col.g, col.b, col.a);
        SDL_RenderFillRectF(m_renderer, &dst);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const int sx = static_cast<int>(std::lround(q.u0 * tw)), sy = static_cast<int>(std::lround(q.v0 * th));
    const SDL_Rect src{sx, sy, static_cast<int>(std::lround(q.u1 * tw)) - sx, static_cast<int>(std::lround(q.v1 * th)) - sy};
    if (src.w <= 0 || src.h <= 0) return;
    SDL_Texture* use = tex;
    const SDL_Rect* useSrc = &src;
    if (m_software) {
        SDL_Surface* pixels = found.pixels;
        // Whole pixels, and a ready-scaled copy when the size differs: a plain blit.
        const int x = static_cast<int>(std::lround(dst.x)), y = static_cast<int>(std::lround(dst.y));
        const SDL_Rect idst{x, y, static_cast<int>(std::lround(dst.x + dst.w)) - x,
                            static_cast<int>(std::lround(dst.y + dst.h)) - y};
        if (idst.w <= 0 || idst.h <= 0) return;
        if (idst.w != src.w || idst.h != src.h) {
            const TextureCache::Piece scaled = m_textures.Scaled(found, src.x, src.y, src.w, src.h, idst.w, idst.h);
            use = scaled.texture;
            pixels = scaled.pixels;
            useSrc = nullptr;
        }
        // A fully opaque part at full alpha is a plain copy, not a blend per pixel.
        const bool opaque = col.a == 255 && m_textures.Opaque(found, src.x, src.y, src.w, src.h);
        if (use && pixels && BlitDirect(pixels, useSrc, idst, opaque, col)) return;
        if (!use) {
            // No scaled copy this frame: SDL scales while drawing.
            use = tex;
            useSrc = &src;
        }
        SDL_SetTextureColorMod(use, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(use, col.a);
        if (opaque) SDL_SetTextureBlendMode(use, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(m_renderer, use, useSrc, &idst);
        if (opaque) SDL_SetTextureBlendMode(use, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_SetTextureColorMod(use, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(use, col.a);
    SDL_RenderCopyF(m_renderer, use, useSrc, &dst);
}

void DrawListRenderer::FillOpaque(SDL_Rect r, SDL_Color col) {
    if (m_software && FillDirect(r, col)) return;
    SDL_SetRenderDrawColor(m_renderer, col.r, col.g, col.b, 255);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(m_renderer, &r);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

SDL_Surface* DrawListRenderer::DirectTarget() const {
    SDL_Window* window = m_target ? nullptr : SDL_RenderGetWindow(m_renderer);
    SDL_Surface* target = m_target ? m_target : window ? SDL_GetWindowSurface(window) : nullptr;
    if (!target || SDL_MUSTLOCK(target)) return nullptr;
    const Uint32 f = target->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888 ? target : nullptr;
}

bool DrawListRenderer::DirectArea(SDL_Surface* target, SDL_Rect r, SDL_Rect& area) const {
    area = {m_viewportPx.x + r.x, m_viewportPx.y + r.y, r.w, r.h};
    SDL_Rect bound = m_viewportPx;
    if (m_clipOn) {
        const SDL_Rect clip{m_viewportPx.x + m_clipPx.x, m_viewportPx.y + m_clipPx.y, m_clipPx.w, m_clipPx.h};
        if (!SDL_IntersectRect(&bound, &clip, &bound)) return false;
    }
    const SDL_Rect surface{0, 0, target->w, target->h};
    return SDL_IntersectRect(&bound, &surface, &bound) && SDL_IntersectRect(&area, &bound, &area);
}

bool DrawListRenderer::FillDirect(SDL_Rect r, SDL_Color col) {
    // SDL fills with non-temporal stores, which push the frame out of the cache just before
    // the blends that read it back: a software frame writes its opaque fills itself.
    SDL_Surface* target = DirectTarget();
    if (!target) return false;
    SDL_Rect area;
    if (!DirectArea(target, r, area)) return true;
    // What is queued so far lies below the fill.
    SDL_RenderFlush(m_renderer);
    const Uint32 value = SDL_MapRGBA(target->format, col.r, col.g, col.b, 255);
    auto* rows = static_cast<uint8_t*>(target->pixels);
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(rows + static_cast<ptrdiff_t>(y) * target->pitch) + area.x;
        std::fill_n(row, area.w, value);
    }
    return true;
}

namespace {
#if defined(__x86_64__) || defined(__i386__)
// The row blends below, eight pixels at a time where the processor has AVX2 (the build itself
// assumes only SSE2). Each returns how far it got; the four-pixel loop and the tail go on.
__attribute__((target("avx2"))) int BlendRow8(const Uint32* s, Uint32* d, int n) {
    int x = 0;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i c255 = _mm256_set1_epi16(255), c128 = _mm256_set1_epi16(128);
    auto mix = [&](__m256i a8, __m256i y, __m256i a) __attribute__((target("avx2"))) {
        __m256i t = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(a8, a), _mm256_mullo_epi16(y, _mm256_sub_epi16(c255, a))), c128);
        return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
    };
    for (; x + 8 <= n; x += 8) {
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        const __m256i sa = _mm256_and_si256(sp, alpha);
        if (static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, zero))) == 0xFFFFFFFFu) continue;
        if (static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, alpha))) == 0xFFFFFFFFu) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), sp);
            continue;
        }
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
        const __m256i so = _mm256_or_si256(sp, alpha);
        const __m256i lo = _mm256_unpacklo_epi8(sp, zero), hi = _mm256_unpackhi_epi8(sp, zero);
        const __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lo, 0xFF), 0xFF);
        const __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(hi, 0xFF), 0xFF);
        const __m256i rlo = mix(_mm256_unpacklo_epi8(so, zero), _mm256_unpacklo_epi8(dp, zero), alo);
        const __m256i rhi = mix(_mm256_unpackhi_epi8(so, zero), _mm256_unpackhi_epi8(dp, zero), ahi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_packus_epi16(rlo, rhi));
    }
    return x;
}

__attribute__((target("avx2"))) int ModulatedRow8(const Uint32* s, Uint32* d, int n, SDL_Color mod, bool withAlpha) {
    int x = 0;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const short mr = mod.r, mg = mod.g, mb = mod.b, ma = mod.a;
    const __m256i m = _mm256_set_epi16(ma, mr, mg, mb, ma, mr, mg, mb, ma, mr, mg, mb, ma, mr, mg, mb);
    const __m256i c255 = _mm256_set1_epi16(255);
    const __m256i alphaLane = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i magic = _mm256_set1_epi16(static_cast<short>(0x8081));
    const __m256i keep = withAlpha ? _mm256_set1_epi32(-1) : _mm256_set1_epi32(0x00FFFFFF);
    auto div255 = [&](__m256i v) __attribute__((target("avx2"))) { return _mm256_srli_epi16(_mm256_mulhi_epu16(v, magic), 7); };
    auto half = [&](__m256i sp, __m256i dp) __attribute__((target("avx2"))) {
        const __m256i t = div255(_mm256_mullo_epi16(sp, m));
        const __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(t, 0xFF), 0xFF);
        const __m256i c = div255(_mm256_mullo_epi16(t, _mm256_max_epi16(sa, alphaLane)));
        return _mm256_add_epi16(c, div255(_mm256_mullo_epi16(dp, _mm256_sub_epi16(c255, sa))));
    };
    for (; x + 8 <= n; x += 8) {
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        if (withAlpha &&
            static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(sp, alphaMask), zero))) == 0xFFFFFFFFu)
            continue;
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
        const __m256i lo = half(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero));
        const __m256i hi = half(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_and_si256(_mm256_packus_epi16(lo, hi), keep));
    }
    return x;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// One row of straight-alpha source pixels over the frame, as SDL blends them
// (rgb = src · a + dst · (1 − a), alpha = a + dst alpha · (1 − a)), four pixels at a time:
// runs of clear pixels are skipped and runs of solid ones stored, which is most of a glyph
// or an icon.
void BlendRow(const Uint32* s, Uint32* d, int n) {
    int x = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (HasAvx2()) x = BlendRow8(s, d, n);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
    // (x · a + y · (255 − a)) / 255, rounded, on 16-bit lanes; the sum stays below 65 536.
    auto mix = [&](__m128i x, __m128i y, __m128i a) {
        __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, a), _mm_mullo_epi16(y, _mm_sub_epi16(c255, a))), c128);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; x + 4 <= n; x += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i sa = _mm_and_si128(sp, alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alpha)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sp);
            continue;
        }
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        // The source's alpha lane reads 255, so the same mix gives the alpha rule.
        const __m128i so = _mm_or_si128(sp, alpha);
        const __m128i lo = _mm_unpacklo_epi8(sp, zero), hi = _mm_unpackhi_epi8(sp, zero);
        const __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF);
        const __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF);
        const __m128i rlo = mix(_mm_unpacklo_epi8(so, zero), _mm_unpacklo_epi8(dp, zero), alo);
        const __m128i rhi = mix(_mm_unpackhi_epi8(so, zero), _mm_unpackhi_epi8(dp, zero), ahi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(rlo, rhi));
    }
#endif
    for (; x < n; ++x) {
        const Uint32 p = s[x] | 0xFF000000u, q = d[x];
        const uint32_t a = s[x] >> 24, ia = 255 - a;
        if (a == 0) continue;
        Uint32 out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t t = ((p >> shift) & 0xFF) * a + ((q >> shift) & 0xFF) * ia + 128;
            out |= ((t + (t >> 8)) >> 8) << shift;
        }
        d[x] = out;
    }
}

// One row multiplied by a constant colour and alpha, then blended: SDL's modulating blend to
// the digit (each product divided by 255 and truncated, the colour premultiplied by the
// alpha), so tinted and faded pictures look as they did when SDL drew them. withAlpha: the
// frame keeps an alpha channel (SDL leaves it zero in one without).
void ModulatedRow(const Uint32* s, Uint32* d, int n, SDL_Color mod, bool withAlpha) {
    const uint32_t mr = mod.r, mg = mod.g, mb = mod.b, ma = mod.a;
    int x = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (HasAvx2()) x = ModulatedRow8(s, d, n, mod, withAlpha);
#endif
#if defined(__SSE2__)
    // The same sums on 16-bit lanes, two pixels to a register; x / 255 truncated is
    // (x · 0x8081) >> 23, exact for every x below 65 536.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i m = _mm_set_epi16(static_cast<short>(ma), static_cast<short>(mr), static_cast<short>(mg),
                                    static_cast<short>(mb), static_cast<short>(ma), static_cast<short>(mr),
                                    static_cast<short>(mg), static_cast<short>(mb));
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
    const __m128i keep = withAlpha ? _mm_set1_epi32(-1) : _mm_set1_epi32(0x00FFFFFF);
    auto div255 = [&](__m128i v) { return _mm_srli_epi16(_mm_mulhi_epu16(v, magic), 7); };
    auto half = [&](__m128i sp, __m128i dp) {
        const __m128i t = div255(_mm_mullo_epi16(sp, m));  // sb sg sr sa
        const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF);
        // Colour times its alpha; the alpha lane is multiplied by 255, so it stays sa.
        const __m128i c = div255(_mm_mullo_epi16(t, _mm_max_epi16(sa, alphaLane)));
        return _mm_add_epi16(c, div255(_mm_mullo_epi16(dp, _mm_sub_epi16(c255, sa))));
    };
    for (; x + 4 <= n; x += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        if (withAlpha && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sp, alphaMask), zero)) == 0xFFFF) continue;
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        const __m128i lo = half(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_and_si128(_mm_packus_epi16(lo, hi), keep));
    }
#endif
    for (; x < n; ++x) {
        const Uint32 p = s[x];
        uint32_t sa = (p >> 24) * ma / 255;
        if (sa == 0) {
            // Nothing of it shows; SDL still rewrites the frame's alpha.
            if (!withAlpha) d[x] &= 0xFFFFFFu;
            continue;
        }
        uint32_t sr = ((p >> 16) & 0xFF) * mr / 255, sg = ((p >> 8) & 0xFF) * mg / 255, sb = (p & 0xFF) * mb / 255;
        if (sa < 255) {
            sr = sr * sa / 255;
            sg = sg * sa / 255;
            sb = sb * sa / 255;
        }
        const Uint32 q = d[x];
        const uint32_t ia = 255 - sa;
        const uint32_t dr = sr + ia * ((q >> 16) & 0xFF) / 255, dg = sg + ia * ((q >> 8) & 0xFF) / 255,
                       db = sb + ia * (q & 0xFF) / 255;
        const uint32_t da = withAlpha ? sa + ia * (q >> 24) / 255 : 0;
        d[x] = da << 24 | dr << 16 | dg << 8 | db;
    }
}
}  // namespace

bool DrawListRenderer::BlitDirect(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Rect r, bool opaque, SDL_Color mod) {
    // SDL blends every pixel of a copy, transparent or not. Pictures here are mostly
    // see-through (glyphs, round icons) or solid, so a software frame copies them itself.
    SDL_Surface* target = DirectTarget();
    if (!target || !src || src->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(src)) return false;
    const SDL_Rect from = srcRect ? *srcRect : SDL_Rect{0, 0, src->w, src->h};
    if (from.w != r.w || from.h != r.h || from.x < 0 || from.y < 0 || from.x + from.w > src->w ||
        from.y + from.h > src->h)
        return false;
    SDL_Rect area;
    if (!DirectArea(target, r, area)) return true;
    // What is queued so far lies below the picture.
    SDL_RenderFlush(m_renderer);
    const int sx = from.x + (area.x - (m_viewportPx.x + r.x)), sy = from.y + (area.y - (m_viewportPx.y + r.y));
    auto* dstRows = static_cast<uint8_t*>(target->pixels);
    const auto* srcRows = static_cast<const uint8_t*>(src->pixels);
    const bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
    const bool withAlpha = target->format->format == SDL_PIXELFORMAT_ARGB8888;
    for (int y = 0; y < area.h; ++y) {
        auto* d = reinterpret_cast<Uint32*>(dstRows + static_cast<ptrdiff_t>(area.y + y) * target->pitch) + area.x;
        const auto* s = reinterpret_cast<const Uint32*>(srcRows + static_cast<ptrdiff_t>(sy + y) * src->pitch) + sx;
        if (!plain) ModulatedRow(s, d, area.w, mod, withAlpha);
        else if (opaque) std::copy_n(s, area.w, d);
        else BlendRow(s, d, area.w);
    }
    return true;
}

DrawListRenderer::~DrawListRenderer() = default;

void DrawListRenderer::Flush(SDL_Texture* texture) {
    if (m_batch.empty()) return;
    SDL_RenderGeometry(m_renderer, texture, m_batch.data(), static_cast<int>(m_batch.size()), nullptr, 0);
    m_batch.clear();
}

void DrawListRenderer::Draw(const DrawList& list, const Rect& viewport, Color barColor) {
    SDL_RenderSetViewport(m_renderer, nullptr);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
    const SDL_Rect vp{static_cast<int>(viewport.x), static_cast<int>(viewport.y), static_cast<int>(viewport.width),
                      static_cast<int>(viewport.height)};
    const SDL_Color bg = ToSdl(list.clearColor);
    bool covered = false;
    const size_t firstCmd = FirstVisibleCmd(list, viewport.width, viewport.height, &covered);
    // Bars only when the canvas leaves room for them: one fill of the whole picture is enough.
    const bool bars = vp.x > 0 || vp.y > 0 || vp.w < outW || vp.h < outH;
    const SDL_Color first = bars ? ToSdl(barColor) : bg;
    m_clipOn = false;
    m_viewportPx = {0, 0, outW, outH};
    if (!m_software) {
        SDL_SetRenderDrawColor(m_renderer, first.r, first.g, first.b, 255);
        SDL_RenderClear(m_renderer);
    } else if (bars || !covered) {
        // A view that its first visible command covers needs no clearing of its own.
        FillOpaque({0, 0, outW, outH}, first);
    }
    SDL_RenderSetViewport(m_renderer, &vp);
    m_viewportPx = vp;
    if (bars && !covered) FillOpaque({0, 0, vp.w, vp.h}, bg);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    m_viewHeight = viewport.height;

    m_textures.BeginFrame();
    // A new scene draws other pictures and labels: what the last one needed goes at once.
    if (const Scene* scene = SceneManager::GetActiveScene(); scene != m_scene) {
        m_scene = scene;
        m_textures.ClearScaled();
        m_textures.Purge();
        m_texts.Clear();
    }
    // Every few seconds, let go of textures whose assets were unloaded.
    if (++m_frames % 300 == 0) m_textures.Purge();

    SDL_Texture* batchTexture = nullptr;
    bool batchClipped = false;
    Rect batchClip;
    auto setClip = [&](const DrawCmd& c) {
        if (c.clipped == batchClipped && (!c.clipped || c.clip == batchClip)) return;
        batchClipped = c.clipped;
        batchClip = c.clip;
        m_clipOn = c.clipped;
        if (!c.clipped) {
            SDL_RenderSetClipRect(m_renderer, nullptr);
            return;
        }
        // Bottom-left screen rect to the renderer's top-left one, rounded outwards.
        const int x0 = static_cast<int>(std::floor(c.clip.x));
        const int x1 = static_cast<int>(std::ceil(c.clip.x + c.clip.width));
        const int y0 = static_cast<int>(std::floor(m_viewHeight - (c.clip.y + c.clip.height)));
        const int y1 = static_cast<int>(std::ceil(m_viewHeight - c.clip.y));
        const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        m_clipPx = r;
        SDL_RenderSetClipRect(m_renderer, &r);
    };

    for (size_t k = firstCmd; k < list.cmds.size(); ++k) {
        const DrawCmd& c = list.cmds[k];
        const bool clipChanges = c.clipped != batchClipped || (c.clipped && !(c.clip == batchClip));
        // SDL reads an empty clip rect as no clipping at all: a command clipped to nothing is skipped.
        if (c.clipped && (c.clip.width <= 0 || c.clip.height <= 0)) continue;
        if (c.kind == DrawCmd::Kind::Text) {
            Flush(batchTexture);
            setClip(c);
            if (c.textIndex < list.texts.size()) DrawTextCmd(list.texts[c.textIndex]);
            continue;
        }
        const TextureCache::Found found = c.texture ? m_textures.Find(c.texture, c.tint) : TextureCache::Found{};
        SDL_Texture* tex = found.texture;
        if (c.texture && !tex) continue;  // an undecodable image draws nothing, not a white box
        if (tex != batchTexture || clipChanges) {
            Flush(batchTexture);
            setClip(c);
            batchTexture = tex;
        }
        const uint32_t end = std::min<uint32_t>(c.firstVertex + c.vertexCount, static_cast<uint32_t>(list.vertices.size()));
        for (uint32_t i = c.firstVertex; i < end;) {
            // Upright quads go out as rectangle copies: software renderers blit those, where
            // triangles would be filled pixel by pixel.
            RectQuad q;
            if (i + 6 <= end && AsRectQuad(&list.vertices[i], q)) {
                Flush(batchTexture);
                DrawRectQuad(found, q);
                i += 6;
                continue;
            }
            for (uint32_t k = 0; k < 3 && i < end; ++k, ++i) {
                const DrawVertex& v = list.vertices[i];
                m_batch.push_back({{v.pos.x, m_viewHeight - v.pos.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
            }
        }
    }
    Flush(batchTexture);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_RenderSetViewport(m_renderer, nullptr);
}

void DrawListRenderer::DrawTextCmd(const DrawText& t) {
    const TextCache::Entry* e = m_texts.Get(t);
    if (!e) return;
    // The picture's pixels are box pixels: map them through the box's corners, so a scaled
    // or rotated label carries its text along.
    const Vec2 bl = t.corners[0], tl = t.corners[1], tr = t.corners[2];
    const float bw = e->boxPixels.x, bh = e->boxPixels.y;
    // A box without width or height still shows its overflowing text, unscaled.
    const Vec2 ex = bw >= 1 ? (tr - tl) / bw : Vec2{1, 0};
    const Vec2 ey = bh >= 1 ? (bl - tl) / bh : Vec2{0, -1};
    const bool upright = std::fabs(ex.y) < 1e-3f && std::fabs(ey.x) < 1e-3f && ex.x > 0 && ey.y < 0;
    const bool unscaled = upright && std::fabs(ex.x - 1) < 1e-3f && std::fabs(ey.y + 1) < 1e-3f;
    // An upright label at its rasterised size lands on whole pixels, so filtering keeps it sharp.
    Vec2 snap;
    if (unscaled) {
        const Vec2 origin = tl + ex * e->offset.x + ey * e->offset.y;
        snap = {std::round(origin.x) - origin.x, std::round(origin.y) - origin.y};
    }
    auto at = [&](float px, float py) {
        const Vec2 p = tl + ex * px + ey * py + snap;
        return SDL_FPoint{p.x, m_viewHeight - p.y};
    };
    const float x0 = e->offset.x, y0 = e->offset.y;
    const float x1 = x0 + static_cast<float>(e->width), y1 = y0 + static_cast<float>(e->height);
    const SDL_Color c = e->tinted ? ToSdl(t.color) : SDL_Color{255, 255, 255, Byte(t.color.a)};
    if (upright && m_software) {
        // An upright label is a rectangle copy: the software renderer blits it, where two
        // triangles would be filled and sampled pixel by pixel.
        const SDL_FPoint tl0 = at(x0, y0), br = at(x1, y1);
        SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(e->texture, c.a);
        if (unscaled) {
            const SDL_Rect dst{static_cast<int>(std::lround(tl0.x)), static_cast<int>(std::lround(tl0.y)), e->width,
                               e->height};
            if (e->pixels && BlitDirect(e->pixels, nullptr, dst, false, c)) return;
            SDL_RenderCopy(m_renderer, e->texture, nullptr, &dst);
        } else {
            const SDL_FRect dst{tl0.x, tl0.y, br.x - tl0.x, br.y - tl0.y};
            SDL_RenderCopyF(m_renderer, e->texture, nullptr, &dst);
        }
        return;
    }
    const SDL_Vertex q[6] = {
        {at(x0, y0), c, {0, 0}}, {at(x1, y0), c, {1, 0}}, {at(x1, y1), c, {1, 1}},
        {at(x0, y0), c, {0, 0}}, {at(x1, y1), c, {1, 1}}, {at(x0, y1), c, {0, 1}},
    };
    SDL_RenderGeometry(m_renderer, e->texture, q, 6, nullptr, 0);
}

}  // namespace kw
