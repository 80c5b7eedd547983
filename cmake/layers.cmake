# tt_layer(NAME DIRS dir... DEPS target...)
#
# One library per layer. Its sources are every .cpp below its folders (globbed, so adding a file
# needs no edit here). Headers are included by their path from the repository root
# ("engine/core/world.h"), but a layer's include path holds only its own folders and, through
# its dependencies, those of the layers below: an upward include fails to compile.
set(TT_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

function(tt_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS" ${ARGN})
  set(sources "")
  set(include_dir ${TT_INCLUDE_ROOT}/${name})
  file(MAKE_DIRECTORY ${include_dir})
  foreach(dir ${L_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
    # Browser backends replace host ones in the web build and are left out of the host's.
    if(EMSCRIPTEN)
      list(FILTER sources EXCLUDE REGEX "${TT_HOST_ONLY_SOURCES}")
    else()
      list(FILTER sources EXCLUDE REGEX "/platform/web/")
    endif()
    if(NOT EXISTS ${include_dir}/${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${include_dir}/${dir} SYMBOLIC)
    endif()
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${include_dir})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${include_dir})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()
