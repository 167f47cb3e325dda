#include "pictures.h"

#include <cstdint>
#include <vector>

namespace pirolan::win32 {
namespace {

constexpr std::uint32_t kMagenta = 0xFF00FF;  // as 0xRRGGBB, the layout of a 32-bit DIB pixel

BITMAPINFO TopDown32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace

IconHandle LoadPicture(HINSTANCE instance, int bitmap_id, int size, int gap) {
  const BitmapHandle source(static_cast<HBITMAP>(::LoadImageW(
      instance, MAKEINTRESOURCEW(bitmap_id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  BITMAP header{};
  if (!source || ::GetObjectW(source.get(), sizeof header, &header) == 0 || size <= 0) return {};
  const int width = header.bmWidth;
  const int height = header.bmHeight < 0 ? -header.bmHeight : header.bmHeight;

  const WindowDC dc;
  BITMAPINFO info = TopDown32(width, height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height));
  if (::GetDIBits(dc.get(), source.get(), 0, static_cast<UINT>(height), pixels.data(), &info,
                  DIB_RGB_COLORS) == 0) {
    return {};
  }

  const int total = size + gap;
  info = TopDown32(total, size);
  void* bits = nullptr;
  const BitmapHandle color(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!color) return {};
  auto* out = static_cast<std::uint32_t*>(bits);
  const auto src_width = static_cast<std::size_t>(width);
  const auto src_height = static_cast<std::size_t>(height);
  const auto side = static_cast<std::size_t>(size);
  const auto row = static_cast<std::size_t>(total);
  // Monochrome rows are padded to 16 bits; a set bit lets the background through.
  const std::size_t stride = (row + 15) / 16 * 2;
  std::vector<BYTE> mask(stride * side, 0);
  for (std::size_t y = 0; y < side; ++y) {
    for (std::size_t x = 0; x < row; ++x) {
      // Nearest neighbour keeps the picture's hard edges when scaled.
      const std::uint32_t rgb =
          x < side ? pixels[y * src_height / side * src_width + x * src_width / side] & 0xFFFFFFu
                   : kMagenta;
      if (rgb == kMagenta) {
        out[y * row + x] = 0;
        mask[y * stride + x / 8] |= static_cast<BYTE>(0x80u >> (x % 8));
      } else {
        out[y * row + x] = rgb | 0xFF000000u;
      }
    }
  }
  ::GdiFlush();
  const BitmapHandle monochrome(::CreateBitmap(total, size, 1, 1, mask.data()));
  ICONINFO parts{TRUE, 0, 0, monochrome.get(), color.get()};
  return IconHandle(::CreateIconIndirect(&parts));
}

IconHandle LoadIconSized(HINSTANCE instance, int icon_id, int size) {
  return IconHandle(static_cast<HICON>(
      ::LoadImageW(instance, MAKEINTRESOURCEW(icon_id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

}  // namespace pirolan::win32
