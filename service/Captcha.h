// The login verification picture: a few digits drawn into a small grey
// bitmap with noise, encoded as a baseline JPEG.
#pragma once

#include <string>

namespace betsvc {

std::string RandomCode(int digits = 4);
std::string CaptchaJpeg(const std::string& code);

}  // namespace betsvc
