# The layering check: no file under src/LAYER or tests/LAYER includes a header of a layer its program
# does not link. Run as a script:
#   cmake -DROOT=<tree holding src/ and tests/> -DMAP=<layers map written at configure> -P CheckLayers.cmake
# The map (see quorvale_layers_check in Layers.cmake) sets QUORVALE_LAYERS and, for each layer,
# QUORVALE_MAY_INCLUDE_src_LAYER / QUORVALE_MAY_INCLUDE_tests_LAYER (the layers its files may include)
# and QUORVALE_PROGRAM_src_LAYER / QUORVALE_PROGRAM_tests_LAYER (the targets named in a message).
# Fails with one line a bad include, naming the file, the include and the layer.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT MAP)
  message(FATAL_ERROR "usage: cmake -DROOT=<tree> -DMAP=<layers map> -P CheckLayers.cmake")
endif()
include(${MAP})

# The layer a header belongs to, from the include as written in file (in out; empty when none):
# a quoted include found beside the file is that file's, else the include's first folder names it.
function(layer_of_include file include quoted out)
  get_filename_component(dir ${file} DIRECTORY)
  set(path ${include})
  if(quoted AND EXISTS ${dir}/${include})
    get_filename_component(resolved ${dir}/${include} ABSOLUTE)
    file(RELATIVE_PATH path ${ROOT} ${resolved})
    string(REGEX REPLACE "^(src|tests)/" "" path ${path})
  endif()
  string(REGEX MATCH "^[^/]+" top ${path})
  set(found "")
  if(top IN_LIST QUORVALE_LAYERS OR top STREQUAL "support")
    set(found ${top})
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(problems "")
foreach(part src tests)
  foreach(layer IN LISTS QUORVALE_LAYERS)
    set(allowed ${QUORVALE_MAY_INCLUDE_${part}_${layer}})
    file(GLOB_RECURSE files ${ROOT}/${part}/${layer}/*.cpp ${ROOT}/${part}/${layer}/*.hpp)
    list(SORT files)
    foreach(file IN LISTS files)
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
      foreach(line IN LISTS lines)
        string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" spelled "${line}")
        set(include ${CMAKE_MATCH_1})
        string(SUBSTRING "${spelled}" 0 1 opening)
        set(quoted OFF)
        if(opening STREQUAL "\"")
          set(quoted ON)
        endif()
        layer_of_include(${file} ${include} ${quoted} owner)
        if(owner AND NOT owner IN_LIST allowed)
          file(RELATIVE_PATH shown ${ROOT} ${file})
          string(REPLACE ";" " " may "${allowed}")
          list(APPEND problems
            "${shown}: includes \"${include}\" of the layer ${owner}, which ${QUORVALE_PROGRAM_${part}_${layer}} does not link (it may include: ${may})")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

# A folder under src/ that is not in the list would escape the check.
file(GLOB folders LIST_DIRECTORIES true ${ROOT}/src/*)
foreach(folder IN LISTS folders)
  get_filename_component(name ${folder} NAME)
  if(IS_DIRECTORY ${folder} AND NOT name IN_LIST QUORVALE_LAYERS)
    list(APPEND problems "src/${name}: a folder that is not a layer of cmake/Layers.cmake")
  endif()
endforeach()

if(problems)
  list(LENGTH problems count)
  # One line a problem, unwrapped, so that each can be found as it stands.
  string(REPLACE ";" "\n" lines "${problems}")
  message("${lines}")
  message(FATAL_ERROR "the layering is broken in ${count} place(s), listed above")
endif()
message(STATUS "layering kept in ${ROOT}")
