#include "fixed_frame.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace pirolan::qt {
namespace {

// The Motif window manager hints: flags, functions, decorations, input
// mode, status. Window managers read the functions and decorations.
constexpr std::uint32_t kHintsFunctions = 1U << 0;
constexpr std::uint32_t kHintsDecorations = 1U << 1;
constexpr std::uint32_t kFunctionMove = 1U << 2;
constexpr std::uint32_t kFunctionMinimize = 1U << 3;
constexpr std::uint32_t kFunctionClose = 1U << 5;
constexpr std::uint32_t kDecorationBorder = 1U << 1;
constexpr std::uint32_t kDecorationTitle = 1U << 3;
constexpr std::uint32_t kDecorationMenu = 1U << 4;
constexpr std::uint32_t kDecorationMinimize = 1U << 5;

constexpr std::array<std::uint32_t, 5> kFixedFrame{
    kHintsFunctions | kHintsDecorations,
    kFunctionMove | kFunctionMinimize | kFunctionClose,
    kDecorationBorder | kDecorationTitle | kDecorationMenu | kDecorationMinimize,
    0,
    0,
};

}  // namespace

void TellFixedFrame(QWidget& window) {
  // Only on X11 itself: the offscreen platform may offer an X11 interface
  // without a connection.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  constexpr std::string_view kName = "_MOTIF_WM_HINTS";
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(
          connection,
          xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(kName.size()), kName.data()),
          nullptr),
      &std::free);
  if (!atom) return;
  // The property's type is its own name, as window managers expect.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      atom->atom, atom->atom, 32, static_cast<std::uint32_t>(kFixedFrame.size()),
                      kFixedFrame.data());
}

}  // namespace pirolan::qt
