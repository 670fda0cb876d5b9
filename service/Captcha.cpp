/*
 * Makes a random digit code and draws it as a grey JPEG. The digits are stamped, enlarged, over
 * light noise in a row-major pixel buffer, which libjpeg then encodes one row at a time into
 * memory.
 */
#include "service/Captcha.h"

#include <jpeglib.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "service/Password.h"

namespace betsvc {

namespace {
// 5x7 glyphs of the digits, one row per byte, high bit on the left.
const unsigned char kGlyphs[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};
}  // namespace

std::string RandomCode(int digits) {
  std::string bytes = RandomBytes(static_cast<size_t>(digits));
  std::string code;
  for (unsigned char b : bytes) code += static_cast<char>('0' + b % 10);
  return code;
}

std::string CaptchaJpeg(const std::string& code) {
  // Each character takes an 18-pixel cell, so four digits give a picture 88 wide and 31 high.
  const int scale = 3, w = 16 + static_cast<int>(code.size()) * 6 * scale, h = 7 * scale + 10;
  std::string noise = RandomBytes(static_cast<size_t>(w * h));
  std::vector<unsigned char> px(static_cast<size_t>(w * h));
  // The mask adds at most 55, so the background stays within 200 to 255, well above the 30 used
  // for the digits.
  for (int i = 0; i < w * h; ++i) px[i] = static_cast<unsigned char>(200 + (noise[i] & 0x37));
  for (size_t c = 0; c < code.size(); ++c) {
    int d = code[c] - '0';
    // A character that is not a digit leaves its cell blank.
    if (d < 0 || d > 9) continue;
    // The random shift puts the top at 4 to 7; a glyph is 21 pixels high, so it ends above the
    // lower edge.
    int ox = 8 + static_cast<int>(c) * 6 * scale, oy = 5 + (noise[c] & 3) - 1;
    for (int gy = 0; gy < 7; ++gy) {
      for (int gx = 0; gx < 5; ++gx) {
        if (!(kGlyphs[d][gy] & (0x10 >> gx))) continue;
        for (int sy = 0; sy < scale; ++sy) {
          for (int sx = 0; sx < scale; ++sx) {
            int x = ox + gx * scale + sx, y = oy + gy * scale + sy;
            if (x >= 0 && x < w && y >= 0 && y < h) px[static_cast<size_t>(y * w + x)] = 30;
          }
        }
      }
    }
  }
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &mem, &size);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 1;
  cinfo.in_color_space = JCS_GRAYSCALE;
  // The defaults depend on the input colour space, so that must be set first.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 85, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &px[static_cast<size_t>(cinfo.next_scanline) * static_cast<size_t>(w)];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // mem and size are final only after jpeg_finish_compress. The library allocated the buffer with
  // malloc and leaves it to the caller, hence the copy and the free.
  std::string out(reinterpret_cast<char*>(mem), size);
  free(mem);
  return out;
}

}  // namespace betsvc
