// Showing the fixed-size frame in a window of any size, centred on black.
// Whole steps: the largest whole scale that fits. As large as fits: the
// frame's shape at the largest size the window holds; between whole scales
// "sharp bilinear", the frame blown up by nearest neighbour to the next whole
// multiple and then smoothly down to the size shown, so every frame pixel
// keeps one colour with edges at most one window pixel soft. At a whole
// multiple the two are the same picture. Below 1x both shrink smoothly.
// Pure arithmetic and pixel copies, no backend. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx.h"

enum class FrameFit { WholeSteps, AsLargeAsFits };

// Where the frame lands in the window.
struct FrameView {
  int32_t x = 0;  // top-left of the shown frame in window pixels
  int32_t y = 0;
  int32_t width = 0;  // shown size
  int32_t height = 0;
  int32_t scale = 1;  // whole-number scale; 0 when the shown size is no whole multiple
};

// The view of a frameWidth x frameHeight frame in a windowWidth x windowHeight
// window: whole scale (at least 1) when the frame fits, else the largest
// size of the frame's proportions that fits (scale 0). As large as fits,
// the frame's proportions at the largest size that fits also above 1x.
FrameView fitFrame(int32_t frameWidth, int32_t frameHeight, int32_t windowWidth, int32_t windowHeight,
                   FrameFit fit = FrameFit::WholeSteps);
// True when the view shows the frame enlarged by no whole number: sharp bilinear.
bool betweenWholeScales(const FrameView& view, int32_t frameWidth, int32_t frameHeight);
// Frame pixel under window pixel (windowX, windowY); false outside the view.
// Enlarged, it is the frame pixel under the window pixel's centre.
bool windowToFrame(const FrameView& view, int32_t frameWidth, int32_t frameHeight, int32_t windowX,
                   int32_t windowY, int32_t& frameX, int32_t& frameY);

// Positions of one axis taken lanes at a time: group g (positions lanes g
// to lanes g + lanes - 1) reads frame pixels first[g] to first[g] + lanes;
// position lanes g + k shows pixel first[g] + offsets[lanes g + k] blended
// with the next by the weight in weights, laid out as the blend's 16-bit
// lanes take it (4 lanes g of them). Only the first count groups are laid
// out; the rest are sampled one position at a time.
struct SampleGroups {
  int32_t lanes = 0;
  std::vector<int32_t> first;
  std::vector<int32_t> offsets;
  std::vector<uint16_t> weights;
  int32_t count = 0;
};

// One axis of an enlarged view: position i of the view shows frame pixel
// source[i], blended with neighbour[i] by weight[i] / 256 (the neighbour is
// the source itself when the weight is 0). firstUse and lastUse give, for
// each frame pixel, the first and last position of the view that reads it.
struct AxisSamples {
  std::vector<int32_t> source;
  std::vector<int32_t> neighbour;
  std::vector<uint16_t> weight;
  bool blends = false;  // some weight is not 0
  // Enlarged, a seam between two frame pixels is blended at one position at
  // most: seamLanes holds, four times over (a lane for each byte of a pixel),
  // the weight the seam after each frame pixel is blended with, 0 for none;
  // position i shows entry pick[i] of the row of frame pixels and their
  // seams taken in turn (pixel s at 2 s, the seam after it at 2 s + 1).
  std::vector<uint16_t> seamLanes;
  std::vector<int32_t> pick;
  // The same positions a group at a time, for processors with wide vectors:
  // each group reads no more than lanes + 1 frame pixels from its first.
  SampleGroups groups8;   // eight positions a group, for AVX2
  SampleGroups groups16;  // sixteen, for AVX-512
  std::vector<int32_t> firstUse;
  std::vector<int32_t> lastUse;
};

// The vectors the scaling works with: one pixel at a time, eight (AVX2) or
// sixteen (AVX-512). All give the same picture.
enum class ScaleVectors { OnePixel, Avx2, Avx512 };

// An enlarged view (at least 1x) with the samples its pixels take, made once
// for each window size.
struct FrameScaler {
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  int32_t windowWidth = 0;
  int32_t windowHeight = 0;
  FrameView view;
  AxisSamples columns;
  AxisSamples rows;
  ScaleVectors vectors = ScaleVectors::OnePixel;  // the widest the processor has, unless set narrower
};

// The scaler for view (as fitFrame gives it, at least the frame's size).
FrameScaler makeFrameScaler(int32_t frameWidth, int32_t frameHeight, const FrameView& view, int32_t windowWidth,
                            int32_t windowHeight);
// Writes the whole window (dstPitch bytes a row): the frame as the view
// shows it, black around it.
void drawScaledFrame(const FrameScaler& scaler, const uint32_t* frame, uint32_t* window, int32_t dstPitch);
// The same, for a view made by fitFrame.
void drawScaledFrame(const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, const FrameView& view,
                     uint32_t* window, int32_t windowWidth, int32_t windowHeight, int32_t dstPitch);
// Frame areas (inclusive corners) in the same rows a few columns apart, or
// in the same columns a few rows apart, joined into one, and each area kept
// once; sorted from the top. A long run of rows costs less to scale than
// several short ones, and the pixels between are scaled again to what the
// window already shows there.
void joinNearbyAreas(std::vector<GfxRect>& areas);
// The window area (inclusive corners) whose pixels read the frame area
// frameArea (inclusive corners, inside the frame).
GfxRect windowAreaOf(const FrameScaler& scaler, const GfxRect& frameArea);
// Writes the window's pixels in area (inclusive corners, inside the view)
// from the frame: what drawScaledFrame writes there.
void scaleFrameArea(const FrameScaler& scaler, const uint32_t* frame, const GfxRect& area, uint32_t* window,
                    int32_t dstPitch);
// Asks for the first rows scaleFrameArea reads and writes for area, to be
// called an area or two ahead: the window's rows lie on pages of their own
// that are seldom in the caches, and their misses then overlap with the
// work on the areas before. Writes nothing.
void prefetchFrameArea(const FrameScaler& scaler, const uint32_t* frame, const GfxRect& area, uint32_t* window,
                       int32_t dstPitch);
