# Run by the build before a lower layer's library is compiled (src/CMakeLists.txt):
#   cmake -DFOLDER=<the layer's source folder> -DSTAMP=<file to touch> -P CheckLayerIncludes.cmake
# The layer's include roots let "formats/X.h" reach only its own folder and the layers below,
# but a quoted path that climbs out of the folder ("../shell/X.h") or names a file by its
# full path would still be found beside the including file. Such an include fails the build.
file(GLOB_RECURSE sources ${FOLDER}/*.cpp ${FOLDER}/*.h)
set(refused "")
foreach(source ${sources})
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" name "${line}")
    if(name MATCHES "(^|/)\\.\\.(/|$)" OR IS_ABSOLUTE "${name}")
      list(APPEND refused "  ${source}: #include \"${name}\"")
    endif()
  endforeach()
endforeach()
if(refused)
  list(JOIN refused "\n" refused)
  message(FATAL_ERROR "An include runs out of its layer's folder; name a header of this layer or "
                      "of one below it by its folder (\"runtime/Types.h\"):\n${refused}")
endif()
file(TOUCH ${STAMP})
