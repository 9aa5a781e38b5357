/*
 * Turns an ArtFont into a cairo font face backed by one fixed file, and draws or measures text
 * with it. Call useArtFont on a context first: the width and centring helpers use whatever font
 * the context holds at that moment. The FreeType library and the faces are created on first use
 * and kept until exit. A font that cannot be opened ends the program, so callers get no error to
 * check.
 */
#include "art_text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>

#ifndef TORVEL_SANS_BOLD
// Each path can be set by the build; these values apply only when it is not.
#define TORVEL_SANS_BOLD "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
#endif
#ifndef TORVEL_SANS_BOLD_ITALIC
#define TORVEL_SANS_BOLD_ITALIC "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf"
#endif
#ifndef TORVEL_SANS_REGULAR
#define TORVEL_SANS_REGULAR "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
#endif
#ifndef TORVEL_OCR_BOLD
#define TORVEL_OCR_BOLD "/usr/share/fonts/truetype/ocr-a/OCRABold.ttf"
#endif
#ifndef TORVEL_OCR
#define TORVEL_OCR "/usr/share/fonts/truetype/ocr-a/OCRA.ttf"
#endif

namespace {
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      std::fprintf(stderr, "FreeType failed to start\n");
      std::exit(1);
    }
    return l;
  }();
  return lib;
}
}  // namespace

const char* artFontPath(ArtFont font) {
  switch (font) {
    case ArtFont::SansBold: return TORVEL_SANS_BOLD;
    case ArtFont::SansBoldItalic: return TORVEL_SANS_BOLD_ITALIC;
    case ArtFont::SansRegular: return TORVEL_SANS_REGULAR;
    case ArtFont::Ocr: return TORVEL_OCR;
    case ArtFont::OcrBold: return TORVEL_OCR_BOLD;
  }
  return TORVEL_SANS_BOLD;
}

cairo_font_face_t* artFontFace(ArtFont font) {
  // One slot per ArtFont value, indexed by the enum's number, so a new font needs a larger array
  // here as well as a case in artFontPath.
  static cairo_font_face_t* faces[5] = {};
  int i = static_cast<int>(font);
  if (!faces[i]) {
    FT_Face face = nullptr;
    if (FT_New_Face(library(), artFontPath(font), 0, &face) != 0) {
      std::fprintf(stderr, "cannot open font %s\n", artFontPath(font));
      std::exit(1);
    }
    // Cairo does not take over the FT_Face, which has to stay open as long as the cairo face is in
    // use; that is why it is never closed here.
    faces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
  }
  return faces[i];
}

void useArtFont(cairo_t* cr, ArtFont font, double pixelSize) {
  cairo_set_font_face(cr, artFontFace(font));
  cairo_set_font_size(cr, pixelSize);
  cairo_font_options_t* opts = cairo_font_options_create();
  // With hinting off, outlines and advances are not rounded to whole pixels, so textWidth can
  // return fractions.
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, opts);
  cairo_font_options_destroy(opts);
}

double textWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // The advance, unlike the ink width, counts side bearings and trailing spaces.
  return ext.x_advance;
}

void textCentred(cairo_t* cr, const std::string& text, double cx, double baselineY) {
  // A 30 pixel wide text centred on 100 starts at 85.
  cairo_move_to(cr, cx - textWidth(cr, text) / 2, baselineY);
  cairo_show_text(cr, text.c_str());
}

void textPathCentred(cairo_t* cr, const std::string& text, double cx, double baselineY) {
  cairo_move_to(cr, cx - textWidth(cr, text) / 2, baselineY);
  cairo_text_path(cr, text.c_str());
}
