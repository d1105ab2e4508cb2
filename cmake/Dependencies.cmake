# Every dependency comes from the system's packages; nothing is fetched.
find_package(SDL2 CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
find_package(Threads REQUIRED)

find_path(LODEPNG_INCLUDE_DIR lodepng.h REQUIRED)
find_library(LODEPNG_LIBRARY lodepng REQUIRED)
if(NOT TARGET lodepng::lodepng)
  add_library(lodepng::lodepng UNKNOWN IMPORTED)
  set_target_properties(lodepng::lodepng PROPERTIES
    IMPORTED_LOCATION "${LODEPNG_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${LODEPNG_INCLUDE_DIR}")
endif()

find_package(GTest CONFIG REQUIRED)
include(GoogleTest)
if(TB_BUILD_BENCH AND NOT TB_SANITIZE)
  find_package(benchmark CONFIG REQUIRED)
endif()

