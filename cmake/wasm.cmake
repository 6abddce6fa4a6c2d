# The WebAssembly build of both programs for the page, with Debian's emscripten:
#
#   cmake -S . -B build-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm.cmake -DCMAKE_BUILD_TYPE=MinSizeRel
#
# scripts/web-build does this, and sets NODE_PATH to Debian's node-acorn for emscripten's
# link step. C++ exceptions are WebAssembly's own (the programs report every failure
# through them; they are a third smaller than emscripten's emulated ones), the build is for
# size with link-time optimisation, and the stack protector, which emscripten's libc does not
# provide, is left out.
if(NOT EXISTS /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
  message(FATAL_ERROR "emscripten is not installed (Debian: emscripten)")
endif()
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Oz -DNDEBUG -flto")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT "-Oz -flto")
