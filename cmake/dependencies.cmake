# System libraries, all from Debian packages installed by scripts/setup-deps.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(MHD REQUIRED IMPORTED_TARGET libmicrohttpd)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)
pkg_check_modules(AUBIO REQUIRED IMPORTED_TARGET aubio)
pkg_check_modules(FFTW3F REQUIRED IMPORTED_TARGET fftw3f)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(EBUR128 REQUIRED IMPORTED_TARGET libebur128)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)

# glm and nlohmann-json are header-only; the engine exposes glm in its headers.
# libcurl: web requests; libzip: song packages; vorbisfile: the Ogg Vorbis decoder; stb: fonts and images;
# sqlite3: the preference store; SDL2: the window, GL context and event pump. GL functions are loaded
# through SDL, so only the GLES headers are used (no link to libGLESv2).
add_library(tt_deps_engine INTERFACE)
target_link_libraries(tt_deps_engine INTERFACE nlohmann_json::nlohmann_json Threads::Threads
  PkgConfig::CURL PkgConfig::LIBZIP PkgConfig::VORBISFILE PkgConfig::STB PkgConfig::SQLITE3 PkgConfig::SDL2)
target_include_directories(tt_deps_engine INTERFACE ${GLES_INCLUDE_DIRS})
target_compile_definitions(tt_deps_engine INTERFACE GLM_FORCE_CXX17 GLM_FORCE_SILENT_WARNINGS)

add_library(tt_deps_framework INTERFACE)
target_link_libraries(tt_deps_framework INTERFACE PkgConfig::ZLIB PkgConfig::NETTLE)

# The music importer: decoding (libsndfile), beat and onset detection (aubio), loudness
# (libebur128), content hashes (nettle). None of them reaches the engine.
# aubio is linked from its static archive: the shared one brings some ninety libraries of its
# media readers (which the importer does not use) into every start of the game, ~35 ms each time.
# The archive keeps only the detectors and their FFT (fftw3f).
find_library(AUBIO_ARCHIVE NAMES libaubio.a HINTS ${AUBIO_LIBRARY_DIRS} REQUIRED)
add_library(tt_aubio INTERFACE)
target_include_directories(tt_aubio INTERFACE ${AUBIO_INCLUDE_DIRS})
target_link_libraries(tt_aubio INTERFACE ${AUBIO_ARCHIVE} PkgConfig::FFTW3F m)
# The phases aubio computes and the importer's detectors never read are skipped through a wrapped
# atan2f (importer/aubio_phase.h); -u pulls the wrapper in wherever the archive is linked.
target_link_options(tt_aubio INTERFACE -Wl,--wrap=atan2f -Wl,-u,__wrap_atan2f)
add_library(tt_deps_importer INTERFACE)
target_link_libraries(tt_deps_importer INTERFACE PkgConfig::SNDFILE tt_aubio PkgConfig::EBUR128 PkgConfig::NETTLE)
