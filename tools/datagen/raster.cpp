/*
 * Handles plain RGB pictures: it fills, copies and crops them, turns cairo surfaces into them, and
 * moves them to and from 24-bit BMP files. Transparency is a single key colour, so
 * rasterFromSurface starts from a key-filled picture and passes each pixel it keeps through
 * awayFromKey, leaving the key only where coverage was under half. Pasting knows nothing of the
 * key and overwrites whatever it covers.
 */
#include "raster.h"

#include <algorithm>

#include "byte_io.h"

Raster makeRaster(int width, int height, uint32_t rgb) {
  Raster r;
  r.width = width;
  r.height = height;
  r.pixels.assign(static_cast<size_t>(width) * height, rgb);
  return r;
}

uint32_t pixelAt(const Raster& raster, int x, int y) {
  return raster.pixels[static_cast<size_t>(y) * raster.width + x];
}

void pasteRaster(Raster& dst, const Raster& src, int x, int y) {
  for (int sy = 0; sy < src.height; ++sy) {
    int dy = y + sy;
    if (dy < 0 || dy >= dst.height) continue;
    for (int sx = 0; sx < src.width; ++sx) {
      int dx = x + sx;
      if (dx < 0 || dx >= dst.width) continue;
      dst.pixels[static_cast<size_t>(dy) * dst.width + dx] = pixelAt(src, sx, sy);
    }
  }
}

Raster cropRaster(const Raster& src, int x, int y, int width, int height) {
  // The right and bottom edges come from the unclamped x and y, so this must precede the clamping.
  // In a wide enough src, x = -5 and width = 20 give x2 = 15 and a result 15 wide, not 20.
  int x2 = std::min(src.width, x + width);
  int y2 = std::min(src.height, y + height);
  x = std::max(0, x);
  y = std::max(0, y);
  Raster out = makeRaster(std::max(0, x2 - x), std::max(0, y2 - y), 0);
  for (int yy = y; yy < y2; ++yy)
    for (int xx = x; xx < x2; ++xx) out.pixels[static_cast<size_t>(yy - y) * out.width + (xx - x)] = pixelAt(src, xx, yy);
  return out;
}

bool isNearMagenta(uint32_t rgb) {
  rgb &= 0xFFFFFFu;
  if (rgb == kKeyRgb) return false;
  int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return r >= 192 && b >= 192 && g <= 96;
}

uint32_t awayFromKey(uint32_t rgb) {
  rgb &= 0xFFFFFFu;
  if (rgb != kKeyRgb && !isNearMagenta(rgb)) return rgb;
  // Green 128 lies above the limit of 96 in isNearMagenta, so the result no longer counts as near:
  // 0xFF00FF becomes 0xFF80FF.
  return (rgb & 0xFF00FFu) | (128u << 8);
}

Raster rasterFromSurface(cairo_surface_t* surface) {
  // Pending drawing has to reach the surface's memory before its pixels are read directly.
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface);
  int h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  Raster out = makeRaster(w, h, kKeyRgb);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      uint32_t a = p >> 24;
      if (a < 128) continue;
      // Cairo stores premultiplied colour; undo it so edge pixels keep their hue.
      auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
      // At alpha 128 a stored 64 gives (64 * 255 + 64) / 128 = 128.
      uint32_t rgb = (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
      out.pixels[static_cast<size_t>(y) * w + x] = awayFromKey(rgb);
    }
  }
  return out;
}

bool writeBmp(const Raster& raster, const std::string& path) {
  // BMP rows are padded to a multiple of four bytes: a width of 445 needs 1335 bytes and takes
  // 1336.
  const uint32_t rowBytes = (static_cast<uint32_t>(raster.width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * raster.height;
  Bytes b;
  b.reserve(54 + imageBytes);
  b.push_back('B');
  b.push_back('M');
  put32(b, 54 + imageBytes);
  put32(b, 0);
  put32(b, 54);
  put32(b, 40);
  put32(b, raster.width);
  put32(b, raster.height);  // positive: bottom-up
  put16(b, 1);
  put16(b, 24);
  put32(b, 0);  // BI_RGB
  put32(b, imageBytes);
  put32(b, 2835);  // 72 dpi
  put32(b, 2835);
  put32(b, 0);
  put32(b, 0);
  for (int y = raster.height - 1; y >= 0; --y) {
    for (int x = 0; x < raster.width; ++x) {
      uint32_t p = pixelAt(raster, x, y);
      b.push_back(p & 0xFF);
      b.push_back((p >> 8) & 0xFF);
      b.push_back((p >> 16) & 0xFF);
    }
    for (uint32_t pad = raster.width * 3; pad < rowBytes; ++pad) b.push_back(0);
  }
  return writeFileBytes(path, b);
}

Raster readBmp(const std::string& path) {
  const Bytes b = readFileBytes(path);
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || get16(b, 28) != 24 || get32(b, 30) != 0) return {};
  int w = static_cast<int>(get32(b, 18));
  int h = static_cast<int>(get32(b, 22));
  uint32_t offset = get32(b, 10);
  // A top-down BMP stores a negative height, so it is rejected here too.
  if (w <= 0 || h <= 0) return {};
  const uint32_t rowBytes = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  if (b.size() < offset + static_cast<size_t>(rowBytes) * h) return {};
  Raster out = makeRaster(w, h, 0);
  for (int y = 0; y < h; ++y) {
    // File rows run bottom-up, so picture row 0 is read from the last one.
    size_t row = offset + static_cast<size_t>(h - 1 - y) * rowBytes;
    for (int x = 0; x < w; ++x) {
      size_t at = row + static_cast<size_t>(x) * 3;
      out.pixels[static_cast<size_t>(y) * w + x] = (b[at + 2] << 16) | (b[at + 1] << 8) | b[at];
    }
  }
  return out;
}
