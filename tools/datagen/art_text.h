// Fonts from fixed font files, so the pictures never depend on font lookup.
#pragma once

#include <cairo.h>

#include <string>

enum class ArtFont { SansBold, SansBoldItalic, SansRegular, Ocr, OcrBold };

// Path of the font file behind an art font.
const char* artFontPath(ArtFont font);
// Cairo face for the font file; owned by the module, valid until exit.
cairo_font_face_t* artFontFace(ArtFont font);
// Selects font and pixel size on cr.
void useArtFont(cairo_t* cr, ArtFont font, double pixelSize);
// Text centred on cx with its baseline at y.
void textCentred(cairo_t* cr, const std::string& text, double cx, double baselineY);
// Width of text in the current font.
double textWidth(cairo_t* cr, const std::string& text);
// Path of text centred at cx (baseline y), for filling and stroking.
void textPathCentred(cairo_t* cr, const std::string& text, double cx, double baselineY);
