# The web build (emcmake, from scripts/web): the libraries come from TT_WEB_PREFIX, built for
# WebAssembly from Debian's source packages by scripts/web-deps/build; the header-only ones (glm,
# nlohmann-json, stb) are the host's Debian headers.
set(TT_WEB_PREFIX "" CACHE PATH "the WebAssembly libraries (scripts/web-deps/build PREFIX)")
if(NOT EXISTS "${TT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no WebAssembly libraries in TT_WEB_PREFIX='${TT_WEB_PREFIX}': run scripts/web")
endif()

# Only the header-only libraries are taken from the host: a whole /usr/include would bring the
# host's C library headers in.
set(TT_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${TT_HOST_HEADERS})
foreach(dir glm nlohmann)
  if(NOT EXISTS ${TT_HOST_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${TT_HOST_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()

# Host sources that a browser backend replaces (engine/platform/web/).
set(TT_HOST_ONLY_SOURCES "/engine/net/curl_web_request\\.cpp$")

add_library(tt_web_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web/stb.c)
target_include_directories(tt_web_stb PUBLIC /usr/include/stb)
target_compile_options(tt_web_stb PRIVATE -w)

function(tt_web_libs out)
  set(paths "")
  foreach(name ${ARGN})
    list(APPEND paths ${TT_WEB_PREFIX}/lib/lib${name}.a)
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()
tt_web_libs(TT_WEB_ENGINE_LIBS SDL2 zip vorbisfile vorbis ogg sqlite3 z)
tt_web_libs(TT_WEB_FRAMEWORK_LIBS nettle z)

add_library(tt_deps_engine INTERFACE)
# SDL2's folder goes before the toolchain's own SDL headers, which are an older SDL.
target_include_directories(tt_deps_engine INTERFACE ${TT_WEB_PREFIX}/include/SDL2 ${TT_WEB_PREFIX}/include
  ${TT_HOST_HEADERS} ${CMAKE_SOURCE_DIR}/cmake/web/include)
target_link_libraries(tt_deps_engine INTERFACE ${TT_WEB_ENGINE_LIBS} tt_web_stb)
target_compile_definitions(tt_deps_engine INTERFACE GLM_FORCE_CXX17 GLM_FORCE_SILENT_WARNINGS)
target_compile_options(tt_deps_engine INTERFACE -Wno-deprecated-experimental-coroutine)
# C++ exceptions are caught at the engine's boundaries (files, network, decoding, JSON).
target_compile_options(tt_deps_engine INTERFACE -sDISABLE_EXCEPTION_CATCHING=0)
target_link_options(tt_deps_engine INTERFACE -sDISABLE_EXCEPTION_CATCHING=0)

add_library(tt_deps_framework INTERFACE)
target_link_libraries(tt_deps_framework INTERFACE ${TT_WEB_FRAMEWORK_LIBS})
target_include_directories(tt_deps_framework INTERFACE ${TT_WEB_PREFIX}/include)
