#pragma once

// The form's texts are UTF-8; the window system's W functions take UTF-16.

#include <string>
#include <string_view>

namespace pirolan::win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace pirolan::win32
