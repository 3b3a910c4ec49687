# Libraries installed from Debian packages by tools/install-deps.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(GLFW3 REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# The window presenter talks to the X server and GLX itself.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(XEXT REQUIRED IMPORTED_TARGET xext)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(ICU_UC REQUIRED IMPORTED_TARGET icu-uc)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo pangofc)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl)
pkg_check_modules(SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
pkg_check_modules(URIPARSER REQUIRED IMPORTED_TARGET liburiparser)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(SPIRV_CROSS REQUIRED IMPORTED_TARGET spirv-cross-c-shared)
pkg_check_modules(AVFORMAT REQUIRED IMPORTED_TARGET libavformat)
pkg_check_modules(AVCODEC REQUIRED IMPORTED_TARGET libavcodec)
pkg_check_modules(AVUTIL REQUIRED IMPORTED_TARGET libavutil)
pkg_check_modules(SWRESAMPLE REQUIRED IMPORTED_TARGET libswresample)
pkg_check_modules(SWSCALE REQUIRED IMPORTED_TARGET libswscale)
pkg_check_modules(ZBAR REQUIRED IMPORTED_TARGET zbar)
pkg_check_modules(IMAGEQUANT REQUIRED IMPORTED_TARGET imagequant)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)

# Chipmunk2D ships no pkg-config file.
find_path(CHIPMUNK_INCLUDE_DIR chipmunk/chipmunk.h REQUIRED)
find_library(CHIPMUNK_LIBRARY chipmunk REQUIRED)
add_library(chipmunk INTERFACE)
target_include_directories(chipmunk SYSTEM INTERFACE "${CHIPMUNK_INCLUDE_DIR}")
target_link_libraries(chipmunk INTERFACE "${CHIPMUNK_LIBRARY}")

# picojson is a single header.
find_path(PICOJSON_INCLUDE_DIR picojson.h PATH_SUFFIXES picojson REQUIRED)
add_library(picojson INTERFACE)
target_include_directories(picojson SYSTEM INTERFACE "${PICOJSON_INCLUDE_DIR}")

# The bundle's font file is the M+ 1p Bold face of fonts-mplus, and its licence.
find_file(HALCY_BUNDLE_FONT Mplus1-Bold.otf PATHS /usr/share/fonts/opentype/mplus NO_DEFAULT_PATH REQUIRED)
find_file(HALCY_BUNDLE_FONT_LICENCE copyright PATHS /usr/share/doc/fonts-mplus NO_DEFAULT_PATH REQUIRED)

# glslang comes from Debian's glslang-dev as static libraries. Its CMake package also
# names the glslangValidator program (another package), so the libraries are found
# one by one, in link order; the SPIR-V writer needs the SPIRV-Tools optimiser.
set(HALCY_GLSLANG_LIBRARIES)
foreach(lib glslang-default-resource-limits SPIRV glslang MachineIndependent OSDependent
            GenericCodeGen OGLCompiler SPIRV-Tools-opt SPIRV-Tools)
  find_library(HALCY_LIB_${lib} NAMES ${lib} REQUIRED)
  list(APPEND HALCY_GLSLANG_LIBRARIES "${HALCY_LIB_${lib}}")
endforeach()

# QR code images of the block language's code values.
pkg_check_modules(QRCODEGEN REQUIRED IMPORTED_TARGET qrcodegen)
