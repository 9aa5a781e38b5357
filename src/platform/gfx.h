// Graphics, input and runtime operations the game is built on.
//
// Contract:
// - Images are our own 32-bit buffers, pixels 0xAARRGGBB, created filled with
//   the key colour 0xFFFF00FF. A failed creation gives nullptr ("none").
// - A target of nullptr is the window surface (target 0). A source of nullptr
//   draws nothing.
// - Float positions are rounded half away from zero; rectangle corners are
//   inclusive; every copy and box is clipped to source and target, so callers
//   never clip.
// - Keyed copies skip source pixels whose RGB is FF00FF, whatever their alpha,
//   and write the others with alpha 0. Opaque copies write every pixel as is.
// - Every operation is a harmless no-op before the window is open, except
//   image creation, drawing into images and the runtime helpers, which work
//   at any time (tests draw without a window).
// - Only the main thread calls the window, input and drawing operations; the
//   lock, thread, clock, sleep and trace helpers may be called from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- Images ---------------------------------------------------------------

struct GfxImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // row-major, width pixels per row
};

constexpr uint32_t kKeyColour = 0xFFFF00FFu;

// Creates a width x height image filled with 0xFFFF00FF; nullptr when the size
// is not positive or too large to allocate.
GfxImage* gfxCreateImage(int32_t width, int32_t height);
// Frees an image; nullptr is ignored.
void gfxDestroyImage(GfxImage* image);

struct GfxImageInfo {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bytesPerPixel = 0;
  int32_t pitch = 0;         // bytes per row
  uint32_t* pixels = nullptr;  // first pixel
};
// Describes an image, or the window surface for nullptr; returns 0 when there
// is nothing to describe (no window yet). The window is drawn into through
// the drawing operations only: a window that shows the frame scaled puts on
// the display again only what they wrote since the last frame.
int gfxImageInfo(GfxImage* image, GfxImageInfo* info);

// Writes the BMP picture at path into the top-left of image (window surface
// for nullptr), over the area common to both; the image keeps its size.
// 24-bit pixels arrive with alpha 255. Returns 0 when the file is missing or
// not a readable BMP, leaving the image unchanged.
int gfxLoadBmp(const std::string& path, GfxImage* image);
// The same for a BMP file's size bytes held in memory.
int gfxLoadBmpFromMemory(const uint8_t* bytes, size_t size, GfxImage* image);

// ---- Drawing ----------------------------------------------------------------

// Source rectangle for gfxBlit: two inclusive corners; with relative set the
// second corner is an offset from the first.
struct GfxRect {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
  bool relative = false;
};

enum class GfxBlitMode { Opaque, Keyed };

// Copies source (whole, or rect clamped to the source) with its top-left at
// (x, y) on target.
void gfxBlit(GfxImage* target, float x, float y, const GfxImage* source, const GfxRect* rect,
             GfxBlitMode mode);

enum class GfxBoxStyle { Outline, Filled };

// Draws a solid-colour rectangle with inclusive corners; with relative set
// (x2, y2) is an offset from (x1, y1).
void gfxBox(GfxImage* target, float x1, float y1, float x2, float y2, uint32_t colour, GfxBoxStyle style,
            bool relative);

// Fills the window surface with opaque black, 0xFF000000.
void gfxClear();

// Draws text with the first glyph's top-left at (x, y) from a font image
// (layout: header row, then glyph rows); nullptr uses the built-in font in
// its default colour.
void gfxDrawText(GfxImage* target, float x, float y, const std::string& text, const GfxImage* font);

// ---- Window -----------------------------------------------------------------

// Opens the window (always on top, windowed). Returns 0 on failure.
int gfxOpenWindow(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t pages, bool fullScreen,
                  bool onTop, int32_t refreshRate);
// Sets the window title (at most 127 characters are kept).
void gfxSetTitle(const std::string& title);
// Shows icon as the open window's own icon where windows have one (the page
// has none): key-colour pixels are clear, the others opaque. Ignored before
// the window is open.
void gfxSetWindowIcon(const GfxImage& icon);
// Closes the window; also done at process exit.
void gfxCloseWindow();
// Text of the last window error.
std::string gfxWindowError();
// The window's size as the player has it (its frame is scaled to fit) and
// whether it fills the screen; 0 x 0 without a window.
void gfxWindowState(int32_t& width, int32_t& height, bool& fullScreen);
// Resizes the open window as the player would.
void gfxSetWindowSize(int32_t width, int32_t height);
// Keeps the window above the others (as it opens) or not.
void gfxSetKeptOnTop(bool onTop);
// True once for each time the player asked the window manager to close the
// window since the last call; the game decides what that means.
bool gfxTakeCloseRequest();
// The title the window shows (the kept part of the last gfxSetTitle).
std::string gfxWindowTitle();
// Frames presented to the screen so far.
int64_t gfxPresentCount();
// Switches between full screen and the window. Either way, and in a window
// the player has resized, the unchanged frame shows scaled to fit, centred
// on black, smooth below 1x; the mouse reads in frame pixels.
void gfxToggleFullScreen();
// Hands what the game just said (a ticker message, the win banner) to the
// page's live region for a screen reader; nothing on the desktop, where
// neither the frame nor the trace changes.
void gfxAnnounce(const std::string& text);
// True while the player has asked for less motion (the page's
// prefers-reduced-motion); never on the desktop. Any thread may ask.
bool gfxReducedMotion();
// How the frame is scaled to fit a larger window or screen, from the next
// frame on. Whole steps (the default): the largest whole scale. Otherwise as
// large as fits, keeping its shape: between whole scales the frame is blown
// up by whole pixels to the next whole multiple, then smoothly down to the
// size shown, so its pixels stay crisp (1.8x on 1920 x 1080). Kept across
// windows; may be set before the window opens.
void gfxSetWholeScaleSteps(bool wholeSteps);
bool gfxWholeScaleSteps();

// Nestable frame lock; the outermost unlock presents the window surface.
// firstRow/lastRow of -1, -1 mean all rows.
void gfxLock();
void gfxUnlock(int32_t firstRow, int32_t lastRow);
// Counts the times the window's pixels were lost: the window opened, its
// frame moved to another buffer, or the display dropped what it showed (a
// size change, even one undone within a frame, an exposure, full screen in or
// out, a new display buffer). Read after gfxLock: a frame drawn in the same
// epoch as the last may draw only what changed since; in a new epoch it draws
// everything.
int64_t gfxWindowEpoch();
// Appends to rects the areas of the window surface the drawing operations
// wrote since the last call (inclusive corners, clipped to the window; a
// copy counts its whole rectangle), and forgets them. In a new epoch, one
// rectangle covers it all. Lets a frame redraw only what changed since the
// last.
void gfxTakeWindowDamage(std::vector<GfxRect>& rects);

// ---- Input ------------------------------------------------------------------

struct GfxMouseState {
  int32_t x = -1;
  int32_t y = -1;
  int32_t wheel = -1;
  int32_t buttons = -1;  // bit 0 left, bit 1 right, bit 2 middle
  int32_t clip = -1;
};
// Reads the mouse; all fields -1 while the pointer is outside the window or
// the window is inactive. Returns 0 in that case.
int gfxMouse(GfxMouseState* state);

// True while the key with this PC scancode set 1 number is held; false above
// 127.
bool gfxKeyDown(int32_t scancode);
// True when the key's latest press came while Alt was held, as the press
// itself was reported (a quick Alt+Enter lets Alt go before the Enter is
// read), whether or not the key is still held; false above 127.
bool gfxKeyPressedWithAlt(int32_t scancode);

// Between these two, on the calling thread, the input queries look at the
// window's events once, at the first of them, instead of at each: for a
// loop that reads its keys and buttons in one quick run.
void gfxBeginInputPass();
void gfxEndInputPass();

// ---- Game controllers ---------------------------------------------------------

// A controller button (PadButton, keys.h) that reads as a key held.
struct GfxPadBinding {
  int32_t button;
  int32_t scancode;
};
// From now on a button held on any connected controller reads, through
// gfxKeyDown, as its bound key held. Controllers may come and go at any time.
void gfxBindPadButtons(const GfxPadBinding* bindings, size_t count);
// Controllers connected now.
int32_t gfxPadCount();

// ---- Runtime ----------------------------------------------------------------

// Seconds since system start, monotonic, high resolution.
double clockSeconds();
// Suspends the caller; a wait of 100 ms or more ends early while a key press
// is pending.
void sleepMs(int32_t milliseconds);
// The frame loop's wait between two passes, with its next tick due at
// dueSeconds (clockSeconds): a 1 ms sleep on the desktop, as ever; in the
// browser, where each wake-up costs far more, until the page's next event
// or dueSeconds, whichever comes first.
void idleUntil(double dueSeconds);

// MT19937 output / 2^32, in [0, 1). Starts as if seeded with 0.
double rnd01();
// Reseeds from the clock: seed = high XOR low 32 bits of a clockSeconds()
// double.
void reseedRandom();
// Reseeds with an explicit seed (word 0 = seed, word i = word i-1 * 1664525 +
// 1013904223).
void reseedRandomWith(uint32_t seed);

// Writes one line to standard output and flushes it.
void debugTrace(const std::string& line);

// Path as the platform opens it: '\' separators become '/'.
std::string platformPath(const std::string& path);
// Largest data file the loaders read (pictures, fonts, sounds): a picture at
// the 4 Mi pixel limit in 24 bits fits. With the limits on pictures and on
// sounds these bound what any set of data files can cost at start-up.
constexpr uint64_t kMaxDataFileBytes = 16ull << 20;
// Reads the whole file at path (opened as platformPath gives it) into bytes.
// Returns 0, bytes empty, when it cannot be opened or read or holds more than
// maxBytes.
int readFileBytes(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes);
// A folder readFileBytes falls back to: a relative path with nothing at all
// by its name (no such file or folder) is read from there instead; a file
// that is there but unreadable stays a failure. Empty (the default): none.
void setFileFallbackFolder(const std::string& folder);

struct PlatformLock;
PlatformLock* lockCreate();
void lockAcquire(PlatformLock* lock);
void lockRelease(PlatformLock* lock);
void lockDestroy(PlatformLock* lock);
// Starts routine(argument) on a new, detached thread; returns 0 on failure.
int threadStart(void (*routine)(void*), void* argument);
