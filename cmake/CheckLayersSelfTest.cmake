# Proves the layering check: run on the made-up tree of tests/fixtures/layers, it must fail and name
# exactly its bad includes (file, include and layer), not the good ones beside them.
#   cmake -DROOT=<fixture tree> -DMAP=<layers map> -DCHECK=<CheckLayers.cmake> -P CheckLayersSelfTest.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -DMAP=${MAP} -P ${CHECK}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(said "${out}${err}")
message("${said}")
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with bad includes")
endif()
set(expected
  "src/engine/Walker.cpp: includes \"view/LevelView.hpp\" of the layer view, which quorvale_engine does not link"
  "tests/engine/WalkerTest.cpp: includes \"../play/PlayHelper.hpp\" of the layer play, which test_engine does not link"
  "src/stray: a folder that is not a layer")
foreach(line IN LISTS expected)
  string(FIND "${said}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not say: ${line}")
  endif()
endforeach()
foreach(good "Walker.hpp:" "platform/Runtime.hpp" "support/TemporaryFolder.hpp" "PlayHelper.hpp:")
  string(FIND "${said}" "${good}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check blamed a good include: ${good}")
  endif()
endforeach()
if(NOT said MATCHES "broken in 3 place")
  message(FATAL_ERROR "the check counted other problems than the three")
endif()
