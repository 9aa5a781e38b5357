// BMP decoding for the browser, with our own reader.
#include "platform/backend.h"
#include "platform/decode/bmp_reader.h"

bool backendDecodeBmp(const uint8_t* bytes, size_t size, GfxImage& picture) { return readBmp(bytes, size, picture); }
