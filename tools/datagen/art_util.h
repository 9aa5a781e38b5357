// Small cairo helpers shared by the pictures.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>

#include "raster.h"

constexpr double kPi = 3.14159265358979323846;

// Source colour from 0xRRGGBB.
void setRgb(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
// Gradient stop from 0xRRGGBB.
void addStop(cairo_pattern_t* pattern, double offset, uint32_t rgb, double alpha = 1.0);
// One stop of a gradient: where along it, 0xRRGGBB and opacity.
struct ColourStop {
  double offset;
  uint32_t rgb;
  double alpha = 1.0;
};
// Fills the current path with `gradient` through `stops`, then frees the gradient.
void fillGradient(cairo_t* cr, cairo_pattern_t* gradient, std::initializer_list<ColourStop> stops, bool preserve = false);
// Path of a rectangle with rounded corners.
void roundedRect(cairo_t* cr, double x, double y, double width, double height, double radius);
// Fills the current path with a vertical gradient from top to bottom colour.
void fillVertical(cairo_t* cr, double y1, double y2, uint32_t top, uint32_t bottom, bool preserve = false);
// Polished metal: a vertical gradient with a bright band, over the current path.
void fillChrome(cairo_t* cr, double y1, double y2, bool preserve = false);
// Polished gold, like fillChrome.
void fillGold(cairo_t* cr, double y1, double y2, bool preserve = false);

// A transparent width x height ARGB surface and its context.
struct ArtCanvas {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
};
ArtCanvas makeArtCanvas(int width, int height);
// Ends drawing and converts with hard alpha (see rasterFromSurface).
Raster finishArtCanvas(ArtCanvas& canvas);
