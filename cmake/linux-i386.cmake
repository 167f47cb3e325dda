# 32-bit x86 Linux with the host's g++ (Debian's g++-multilib), to run the
# core's tests as a 32-bit process: size_t of 32 bits, and no SSE2, so the
# scalar line split. The tests run under qemu-i386, since a 64-bit kernel may
# not run 32-bit programs itself. Static, so qemu needs no 32-bit loader.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
# 64-bit file offsets, so that a file over 2 GiB is measured, not refused by stat.
set(CMAKE_C_FLAGS_INIT "-m32 -D_FILE_OFFSET_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-m32 -D_FILE_OFFSET_BITS=64")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386)
# No 32-bit libcurl to link statically: the sites' fetch stays out of this check.
set(PIROLAN_SITE_FETCH OFF CACHE BOOL "")
