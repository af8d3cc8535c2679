/*
 * Defines the SDL_ttf functions the glyph atlas calls as thin forwarders through a table of
 * function pointers. TTF_Init triggers TtfLibrary::load, which opens the shared library, looks up
 * each function by name and publishes the table only when it is complete. The other forwarders
 * read that same table, so they depend on TTF_Init having succeeded first. A failed load reaches
 * the caller as an ordinary SDL error.
 */
#include "frontend/window/TtfLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <mutex>

#include "frontend/window/RuntimeLibrary.h"

namespace {

// The library's functions the game calls, bound once it is loaded.
struct Functions {
    // These signatures must match SDL_ttf's own, since looking up a C function by name cannot
    // check its types.
    int (*init)() = nullptr;
    void (*quit)() = nullptr;
    TTF_Font* (*openFontRW)(SDL_RWops*, int, int) = nullptr;
    void (*closeFont)(TTF_Font*) = nullptr;
    void (*setFontHinting)(TTF_Font*, int) = nullptr;
    void (*setFontKerning)(TTF_Font*, int) = nullptr;
    int (*fontAscent)(const TTF_Font*) = nullptr;
    int (*fontLineSkip)(const TTF_Font*) = nullptr;
    int (*glyphIsProvided32)(TTF_Font*, Uint32) = nullptr;
    int (*glyphMetrics32)(TTF_Font*, Uint32, int*, int*, int*, int*, int*) = nullptr;
    int (*kerningSizeGlyphs32)(TTF_Font*, Uint32, Uint32) = nullptr;
    SDL_Surface* (*renderGlyph32Blended)(TTF_Font*, Uint32, SDL_Color) = nullptr;
};

// Either all null or fully bound, because load assigns it in one step at the end.
Functions functions;

// The bound functions; every other TTF_ call comes after a TTF_Init that succeeded.
const Functions& bound() {
    return functions;
}

}  // namespace

bool TtfLibrary::load(std::string& error) {
    // The outcome of the single attempt is kept in these statics: later calls repeat the same
    // result and message without trying again, and a caller on another thread waits until the
    // first has finished.
    static std::once_flag once;
    static bool ok = false;
    static std::string problem;
    std::call_once(once, [] {
        void* handle = RuntimeLibrary::open({"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"}, "SDL2_ttf",
                                            "libsdl2-ttf-2.0-0", problem);
        if (!handle) return;
        // Bound into a local copy first, so a library that lacks a function leaves the shared
        // table untouched.
        Functions f;
        std::string missing;
        RuntimeLibrary::bind(handle, "TTF_Init", f.init, missing);
        RuntimeLibrary::bind(handle, "TTF_Quit", f.quit, missing);
        RuntimeLibrary::bind(handle, "TTF_OpenFontRW", f.openFontRW, missing);
        RuntimeLibrary::bind(handle, "TTF_CloseFont", f.closeFont, missing);
        RuntimeLibrary::bind(handle, "TTF_SetFontHinting", f.setFontHinting, missing);
        RuntimeLibrary::bind(handle, "TTF_SetFontKerning", f.setFontKerning, missing);
        RuntimeLibrary::bind(handle, "TTF_FontAscent", f.fontAscent, missing);
        RuntimeLibrary::bind(handle, "TTF_FontLineSkip", f.fontLineSkip, missing);
        RuntimeLibrary::bind(handle, "TTF_GlyphIsProvided32", f.glyphIsProvided32, missing);
        RuntimeLibrary::bind(handle, "TTF_GlyphMetrics32", f.glyphMetrics32, missing);
        RuntimeLibrary::bind(handle, "TTF_GetFontKerningSizeGlyphs32", f.kerningSizeGlyphs32,
                             missing);
        RuntimeLibrary::bind(handle, "TTF_RenderGlyph32_Blended", f.renderGlyph32Blended, missing);
        // One absent function fails the whole load, so the forwarders never see a half-bound
        // table.
        if (!missing.empty()) {
            problem = "SDL2_ttf lacks " + missing;
            return;
        }
        functions = f;
        ok = true;
    });
    if (!ok) error = problem;
    return ok;
}

// SDL_ttf's interface, for the glyph atlas: TTF_Init loads the library and fails with its
// reason (TTF_GetError) when it cannot.
extern "C" {

int TTF_Init() {
    std::string error;
    // SDL_SetError returns -1, which callers of TTF_Init already treat as failure. The "%s" keeps
    // a percent sign in the message from being read as a format.
    if (!TtfLibrary::load(error)) return SDL_SetError("%s", error.c_str());
    return bound().init();
}

void TTF_Quit() {
    // The pointer is null when the library was not loaded, and there is then nothing to shut down.
    if (bound().quit) bound().quit();
}

TTF_Font* TTF_OpenFontRW(SDL_RWops* source, int freeSource, int pointSize) {
    return bound().openFontRW(source, freeSource, pointSize);
}

void TTF_CloseFont(TTF_Font* font) {
    bound().closeFont(font);
}

void TTF_SetFontHinting(TTF_Font* font, int hinting) {
    bound().setFontHinting(font, hinting);
}

void TTF_SetFontKerning(TTF_Font* font, int allowed) {
    bound().setFontKerning(font, allowed);
}

int TTF_FontAscent(const TTF_Font* font) {
    return bound().fontAscent(font);
}

int TTF_FontLineSkip(const TTF_Font* font) {
    return bound().fontLineSkip(font);
}

int TTF_GlyphIsProvided32(TTF_Font* font, Uint32 ch) {
    return bound().glyphIsProvided32(font, ch);
}

int TTF_GlyphMetrics32(TTF_Font* font, Uint32 ch, int* minx, int* maxx, int* miny, int* maxy,
                       int* advance) {
    return bound().glyphMetrics32(font, ch, minx, maxx, miny, maxy, advance);
}

int TTF_GetFontKerningSizeGlyphs32(TTF_Font* font, Uint32 previous, Uint32 ch) {
    return bound().kerningSizeGlyphs32(font, previous, ch);
}

SDL_Surface* TTF_RenderGlyph32_Blended(TTF_Font* font, Uint32 ch, SDL_Color colour) {
    return bound().renderGlyph32Blended(font, ch, colour);
}

}  // extern "C"
