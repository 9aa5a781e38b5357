// Plain RGB pictures and the BMP writer for the generated game data.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

// The game's transparent colour, RGB only.
constexpr uint32_t kKeyRgb = 0xFF00FFu;

struct Raster {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, row-major, top row first
};

// A width x height picture filled with rgb.
Raster makeRaster(int width, int height, uint32_t rgb);
// Pixel at (x, y); the caller keeps inside the picture.
uint32_t pixelAt(const Raster& raster, int x, int y);
// Copies src with its top-left at (x, y), clipped to dst.
void pasteRaster(Raster& dst, const Raster& src, int x, int y);
// The rectangle of src from (x, y), width x height, clipped to src.
Raster cropRaster(const Raster& src, int x, int y, int width, int height);

// True for colours close enough to the key that they would show as a pink
// fringe, the key itself excluded.
bool isNearMagenta(uint32_t rgb);
// Moves a near-key or key colour away from the key; others are unchanged.
uint32_t awayFromKey(uint32_t rgb);

// Turns a cairo ARGB32 surface into a picture with hard alpha: pixels at
// least half covered become opaque (never near the key), the rest the key.
Raster rasterFromSurface(cairo_surface_t* surface);

// Writes a 24-bit uncompressed bottom-up BMP; false when the file fails.
bool writeBmp(const Raster& raster, const std::string& path);
// Reads a BMP written by writeBmp (24-bit, uncompressed); empty on failure.
Raster readBmp(const std::string& path);
