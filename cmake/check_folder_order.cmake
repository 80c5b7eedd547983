# cmake -DROOT=<source dir> -DORDER="a;b;c" [-DPREFIX=engine/] -P check_folder_order.cmake
#
# Includes are read as "<PREFIX><folder>/..." (PREFIX for folders below the repository's root).
# Folders inside one library still form layers: a file of a folder may include its own folder and
# those before it in ORDER, never one after it. Fails listing every upward include.
set(errors "")
list(LENGTH ORDER count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET ORDER ${i} folder)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^#include \"${PREFIX}[a-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"${PREFIX}([a-z_]+)/.*" "\\1" target "${line}")
      list(FIND ORDER ${target} j)
      if(j GREATER ${i})
        file(RELATIVE_PATH rel ${ROOT} ${file})
        string(APPEND errors "  ${rel}: ${line} (${target}/ sits above ${folder}/)\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(errors)
  message(FATAL_ERROR "upward includes between folders of one library:\n${errors}")
endif()
