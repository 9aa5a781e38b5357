// What a platform backend provides: the few operations the rest of the
// platform layer cannot do with the C++ standard library alone. The SDL
// backend is the sdl_*.cpp files; a port to another backend writes these
// operations again and nothing else. Internal to the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "platform/wave_data.h"

// ---- Window -----------------------------------------------------------------
// Called on the thread that opens the window; size already checked.

// Opens a width x height window showing title, kept above other windows when
// onTop. Returns false with the reason in error.
bool backendOpenWindow(int32_t width, int32_t height, bool onTop, const std::string& title, std::string& error);
// Closes the window backendOpenWindow opened.
void backendCloseWindow();
// A frame begins (the outermost gfxLock): the input for it has been read.
// Returns the display's own buffer when it can hold a width x height frame
// exactly as ours (4 bytes a pixel, 0x00RRGGBB, rows of width pixels, no
// locking), so the frame is drawn straight into it; nullptr otherwise. Valid
// until the next call: a window whose size changed gets a new buffer then.
// Sets contentsLost when, since the last call, what the display shows may
// have stopped being the last frame presented: its size changed (even when
// changed back at once), it was exposed, it went in or out of full screen, or
// the buffer is a new one (even at the old address).
uint32_t* backendBeginFrame(int32_t width, int32_t height, bool& contentsLost);
// The areas of the frame written since the last present that reached the
// screen (inclusive corners, inside the frame), or all of it.
struct FrameChanges {
  bool all = true;
  std::vector<GfxRect> areas;
};
// Shows rows firstRow..lastRow of frame, whose pixels are at pixels: the
// frame's own vector or the buffer backendBeginFrame gave (-1, -1: all rows;
// out-of-range rows are clipped). A window that shows the frame scaled may
// show only what changed. Returns false when nothing reached the screen.
bool backendPresent(const GfxImage& frame, const uint32_t* pixels, int32_t firstRow, int32_t lastRow,
                    const FrameChanges& changed);
// Reads pending window events into the input state (platform_input.h). May be
// called from any thread and very often: it does its own thread check and
// rate limiting.
void backendPumpEvents();
// The frame loop's wait between passes (idleUntil), with the window open.
void backendIdleUntil(double dueSeconds);
// Switches the window between full screen and its windowed size.
void backendToggleFullScreen();
// The open window's size as the player has it, and whether it fills its
// screen; cheap enough for every pass.
void backendWindowState(int32_t& width, int32_t& height, bool& fullScreen);
// Gives the open window that size, as the player would by dragging its edge.
void backendSetWindowSize(int32_t width, int32_t height);
// Keeps the open window above the others, or lets it go behind them.
void backendSetKeptOnTop(bool onTop);
// Passes text to assistive technology, where the display has a way; may do nothing.
void backendAnnounce(const std::string& text);
// Whether the player asked the display for less motion; any thread may ask.
bool backendReducedMotion();
// How a window larger than the frame shows it from the next frame on: the
// largest whole scale, or as large as fits (gfxSetWholeScaleSteps).
void backendSetWholeScaleSteps(bool wholeSteps);
// Sets the title the open window shows; reads it back.
void backendSetTitle(const std::string& title);
std::string backendWindowTitle();
// Shows icon, pixels 0xAARRGGBB with alpha 0 where clear, as the open
// window's icon.
void backendSetWindowIcon(const GfxImage& icon);

// ---- Audio output -----------------------------------------------------------

// Fills frames of interleaved 16-bit output; runs on the audio thread.
using BackendMixCallback = void (*)(int16_t* out, int32_t frames);
// Opens 16-bit output at sampleRate with channels and framesPerBuffer frames
// per callback on device (-1 for the default) and starts calling mix.
// Returns false with the reason in error.
bool backendOpenAudio(int32_t sampleRate, int32_t channels, int32_t framesPerBuffer, int32_t device,
                      BackendMixCallback mix, std::string& error);
// Stops calling mix and closes the output; harmless when none is open.
void backendCloseAudio();

// ---- Files ---------------------------------------------------------------------

// A file the backend holds in memory, by the path readFileBytes was given:
// 1 with its bytes, 0 when it is over maxBytes (refused unread), -1 when the
// backend holds no such file and it is read from the file system.
int backendReadHeldFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes);

// ---- Decoders -----------------------------------------------------------------
// Called with at most kMaxDataFileBytes; the callers have already refused
// what would cost far more memory than the bytes given.

// Decodes a BMP file's bytes into picture: its size and 0xAARRGGBB pixels,
// 24-bit pictures with alpha 255. Returns false for anything unreadable.
bool backendDecodeBmp(const uint8_t* bytes, size_t size, GfxImage& picture);
// Decodes a WAV file's bytes and converts the sound to 16-bit at sampleRate
// with channels. May empty bytes once it no longer needs them. Returns false
// with the reason in error, also for a sound that would take more than
// maxWaveBytes once converted (checked before converting, and converting needs
// no more than kMaxConvertWorkBytes); a sound without samples has no frames.
bool backendDecodeWav(std::vector<uint8_t>& bytes, int32_t sampleRate, int32_t channels, uint64_t maxWaveBytes,
                      WaveData& wave, std::string& error);
