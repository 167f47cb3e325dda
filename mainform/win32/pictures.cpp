#include "pictures.h"

#include <algorithm>
#include <array>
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

// The square sizes an icon resource holds, from its group directory: a
// 6-byte header (reserved, type, count), then a 14-byte entry per image whose
// first byte is the width (0 for 256).
std::vector<int> StoredSizes(HINSTANCE instance, int icon_id) {
  std::vector<int> sizes;
  const HRSRC group = ::FindResourceW(instance, MAKEINTRESOURCEW(icon_id), RT_GROUP_ICON);
  const DWORD bytes = group != nullptr ? ::SizeofResource(instance, group) : 0;
  const auto* dir = static_cast<const BYTE*>(::LockResource(::LoadResource(instance, group)));
  if (dir == nullptr || bytes < 6) return sizes;
  const std::size_t count =
      std::min<std::size_t>(static_cast<std::size_t>(dir[4] | dir[5] << 8), (bytes - 6) / 14);
  for (std::size_t i = 0; i < count; ++i) {
    const BYTE width = dir[6 + 14 * i];
    sizes.push_back(width == 0 ? 256 : width);
  }
  return sizes;
}

// Premultiplied blue, green, red and alpha.
using Pixel = std::array<double, 4>;

// One axis of an area-averaging resample: each of the `to` output cells is
// the mean of the input cells under it, each weighted by how much of it lies
// under the output cell. Nothing is dropped or doubled, so no seam shows.
template <typename Get, typename Put>
void Resample(int from, int to, Get get, Put put) {
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double begin = i * step;
    const double end = begin + step;
    Pixel sum{};
    for (int cell = static_cast<int>(begin); cell < from && cell < end; ++cell) {
      const double weight = std::min(end, cell + 1.0) - std::max(begin, static_cast<double>(cell));
      const Pixel p = get(cell);
      for (std::size_t c = 0; c < sum.size(); ++c) sum[c] += p[c] * weight;
    }
    for (double& channel : sum) channel /= step;
    put(i, sum);
  }
}

// An icon with alpha, averaged smoothly to size × size pixels.
IconHandle ScaleIcon(HICON icon, int size) {
  ICONINFO parts{};
  if (!::GetIconInfo(icon, &parts)) return {};
  const BitmapHandle color(parts.hbmColor);
  const BitmapHandle mask(parts.hbmMask);
  BITMAP header{};
  if (!color || ::GetObjectW(color.get(), sizeof header, &header) == 0) return {};
  const int from = header.bmWidth;
  const int from_height = std::abs(header.bmHeight);

  const WindowDC dc;
  BITMAPINFO info = TopDown32(from, from_height);
  std::vector<std::uint32_t> source(static_cast<std::size_t>(from) *
                                    static_cast<std::size_t>(from_height));
  if (::GetDIBits(dc.get(), color.get(), 0, static_cast<UINT>(from_height), source.data(), &info,
                  DIB_RGB_COLORS) == 0) {
    return {};
  }
  const auto at = [](int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
  };
  const auto premultiplied = [](std::uint32_t argb) {
    const double alpha = (argb >> 24) / 255.0;
    return Pixel{(argb & 0xFF) * alpha, (argb >> 8 & 0xFF) * alpha, (argb >> 16 & 0xFF) * alpha,
                 alpha * 255.0};
  };
  // Across first, then down.
  std::vector<Pixel> across(static_cast<std::size_t>(size) * static_cast<std::size_t>(from_height));
  for (int y = 0; y < from_height; ++y) {
    Resample(
        from, size, [&](int x) { return premultiplied(source[at(x, y, from)]); },
        [&](int x, const Pixel& p) { across[at(x, y, size)] = p; });
  }
  info = TopDown32(size, size);
  void* bits = nullptr;
  const BitmapHandle scaled(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!scaled) return {};
  auto* out = static_cast<std::uint32_t*>(bits);
  for (int x = 0; x < size; ++x) {
    Resample(
        from_height, size, [&](int y) { return across[at(x, y, size)]; },
        [&](int y, const Pixel& p) {
          // Icons keep their colours apart from their alpha.
          const double unmultiply = p[3] > 0 ? 255.0 / p[3] : 0.0;
          const auto channel = [&](std::size_t c, double factor) {
            return static_cast<std::uint32_t>(std::clamp(p[c] * factor + 0.5, 0.0, 255.0));
          };
          out[at(x, y, size)] = channel(0, unmultiply) | channel(1, unmultiply) << 8 |
                                channel(2, unmultiply) << 16 | channel(3, 1.0) << 24;
        });
  }
  ::GdiFlush();
  // A 32-bit colour bitmap with alpha draws by its alpha; the mask is only
  // for those who ignore it, and shows everything.
  const std::vector<BYTE> opaque(static_cast<std::size_t>((size + 15) / 16 * 2 * size), 0);
  const BitmapHandle no_mask(::CreateBitmap(size, size, 1, 1, opaque.data()));
  ICONINFO made{TRUE, 0, 0, no_mask.get(), scaled.get()};
  return IconHandle(::CreateIconIndirect(&made));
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
  const auto load = [&](int side) {
    return IconHandle(static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(icon_id),
                                                      IMAGE_ICON, side, side, LR_DEFAULTCOLOR)));
  };
  const std::vector<int> sizes = StoredSizes(instance, icon_id);
  if (sizes.empty() || std::find(sizes.begin(), sizes.end(), size) != sizes.end()) {
    return load(size);
  }
  // The window system would stretch the nearest size pixel by pixel (a grid
  // of stray pixels where it drops or doubles rows); the nearest larger one,
  // averaged down, looks like the picture.
  int from = *std::max_element(sizes.begin(), sizes.end());
  for (const int stored : sizes) {
    if (stored > size && stored < from) from = stored;
  }
  const IconHandle original = load(from);
  IconHandle scaled = original ? ScaleIcon(original.get(), size) : IconHandle();
  return scaled ? std::move(scaled) : load(size);
}

}  // namespace pirolan::win32
