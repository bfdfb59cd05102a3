# cmake -DSRC=dir -DDST=dir -P CopyMissing.cmake: copies every file of SRC into DST
# where DST does not hold a file of that name yet. Never overwrites.
file(MAKE_DIRECTORY ${DST})
file(GLOB _files RELATIVE ${SRC} ${SRC}/*)
foreach(f ${_files})
  if(NOT EXISTS ${DST}/${f})
    file(COPY ${SRC}/${f} DESTINATION ${DST})
  endif()
endforeach()
