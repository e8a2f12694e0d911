// Test pictures as lossless WebP files, the way the asset build writes sheets (`exact` keeps the
// colour under clear pixels).
#pragma once

#include <webp/encode.h>

#include <cstdint>
#include <string>

namespace testing_webp {

// `w` x `h` pixels starting at `px`, rows `stride` bytes apart, RGBA or (alpha false) RGB;
// empty when libwebp refuses them.
inline std::string EncodeLossless(const std::uint8_t* px, int w, int h, int stride, bool alpha) {
  WebPConfig config;
  WebPConfigInit(&config);
  config.lossless = 1;
  config.exact = 1;
  WebPPicture pic;
  WebPPictureInit(&pic);
  pic.use_argb = 1;
  pic.width = w;
  pic.height = h;
  WebPMemoryWriter out;
  WebPMemoryWriterInit(&out);
  pic.writer = WebPMemoryWrite;
  pic.custom_ptr = &out;
  const bool ok =
      (alpha ? WebPPictureImportRGBA(&pic, px, stride) : WebPPictureImportRGB(&pic, px, stride)) &&
      WebPEncode(&config, &pic);
  std::string bytes = ok ? std::string(reinterpret_cast<const char*>(out.mem), out.size) : "";
  WebPPictureFree(&pic);
  WebPMemoryWriterClear(&out);
  return bytes;
}

}  // namespace testing_webp
