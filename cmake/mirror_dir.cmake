# cmake -DSRC=... -DDST=... -P mirror_dir.cmake
# Makes DST an exact copy of SRC: changed files are copied, files no longer in SRC are removed, so
# a renamed data asset never lingers in the build as a stale duplicate.
file(GLOB_RECURSE src_files RELATIVE ${SRC} ${SRC}/*)
file(GLOB_RECURSE dst_files RELATIVE ${DST} ${DST}/*)
foreach(f ${dst_files})
  if(NOT EXISTS ${SRC}/${f})
    file(REMOVE ${DST}/${f})
  endif()
endforeach()
foreach(f ${src_files})
  if(${SRC}/${f} IS_NEWER_THAN ${DST}/${f})
    get_filename_component(dir ${DST}/${f} DIRECTORY)
    file(COPY ${SRC}/${f} DESTINATION ${dir})
  endif()
endforeach()
