# Cross build for 32-bit Windows with Debian's mingw-w64 (g++-mingw-w64-i686-posix), for
# older systems; not built or tested by CI (its tests need a 32-bit wine):
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
#     -DSEKTORWERK_TESTS=OFF -DSEKTORWERK_BENCH=OFF
set(CMAKE_SYSTEM_PROCESSOR x86)
set(triple i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
