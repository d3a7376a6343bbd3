// Device-independent bitmap in memory: rows of pixels in blue, green, red (and a fourth
// byte for 32-bit pixels), reached row by row through ScanLine.
#pragma once

#include <cstdint>
#include <vector>

enum class TPixelFormat { pf24bit, pf32bit };

class TBitmap {
 public:
  TBitmap(int width, int height, TPixelFormat format)
      : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height), format_(format),
        pixels_(static_cast<std::size_t>(width_) * height_ * BytesPerPixel()) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  TPixelFormat PixelFormat() const { return format_; }
  int BytesPerPixel() const { return format_ == TPixelFormat::pf24bit ? 3 : 4; }
  std::uint8_t* ScanLine(int y) {
    return pixels_.data() + static_cast<std::size_t>(y) * width_ * BytesPerPixel();
  }
  const std::uint8_t* ScanLine(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_ * BytesPerPixel();
  }

 private:
  int width_, height_;
  TPixelFormat format_;
  std::vector<std::uint8_t> pixels_;
};
