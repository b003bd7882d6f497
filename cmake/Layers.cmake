# The layers under src/, lowest first, and what each links: the libraries are made from this list and
# the layering check reads it. A layer's files may include the headers of the layers it links, directly
# or through them; a lower layer reaches a higher one only through an interface it owns.
set(QUORVALE_LAYERS platform app toolkit engine view progress play screens analytics online)
set(QUORVALE_LINKS_platform
  SDL2::SDL2 SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer
  pugixml::pugixml nlohmann_json::nlohmann_json ZLIB::ZLIB
  PkgConfig::LIBZIP CURL::libcurl OpenSSL::Crypto PkgConfig::UUID)
set(QUORVALE_LINKS_app platform)
set(QUORVALE_LINKS_toolkit app)
set(QUORVALE_LINKS_engine app)
set(QUORVALE_LINKS_view engine toolkit)
set(QUORVALE_LINKS_progress engine)
set(QUORVALE_LINKS_play view progress)
set(QUORVALE_LINKS_screens play)
set(QUORVALE_LINKS_analytics progress)
set(QUORVALE_LINKS_online analytics)

# quorvale_layers(): one library a layer, from the list above.
function(quorvale_layers)
  foreach(layer IN LISTS QUORVALE_LAYERS)
    quorvale_layer(${layer} ${QUORVALE_LINKS_${layer}})
  endforeach()
endfunction()

# quorvale_layer(NAME DEPS...): the library quorvale_NAME from every source under src/NAME.
function(quorvale_layer name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  set(target quorvale_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR}/src)
  foreach(dep IN LISTS ARGN)
    if(TARGET quorvale_${dep})
      target_link_libraries(${target} ${scope} quorvale_${dep})
    else()
      target_link_libraries(${target} ${scope} ${dep})
    endif()
  endforeach()
  if(sources)
    target_link_libraries(${target} PRIVATE quorvale_warnings)
  endif()
endfunction()

# A program that reads the baked content (or runs another program) when it runs: its link waits for
# them, its compilation does not. (A target-level dependency would hold back every object of the
# program until the content is baked and validated, which serialises a rebuild behind the engine.)
function(quorvale_link_after target)
  get_property(stamps GLOBAL PROPERTY QUORVALE_CONTENT_STAMPS)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${stamps} ${ARGN})
endfunction()

# quorvale_tests(LAYER): one GoogleTest program per layer from tests/LAYER. The bodies of the fixtures
# the tests share (a .cpp beside the header of the same name) are compiled once, into the library
# test_LAYER_support that the program links, and so may any other program whose tests use them.
function(quorvale_tests layer)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/tests/${layer}/*.cpp)
  set(support "")
  foreach(source IN LISTS sources)
    string(REGEX REPLACE "\\.cpp$" ".hpp" header ${source})
    if(EXISTS ${header})
      list(APPEND support ${source})
    endif()
  endforeach()
  if(support)
    list(REMOVE_ITEM sources ${support})
  endif()
  if(NOT sources)
    return()
  endif()
  set(definitions
    QUORVALE_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    QUORVALE_BAKED_CONTENT="${QUORVALE_CONTENT_DIR}")
  set(target test_${layer})
  add_executable(${target} ${sources} ${PROJECT_SOURCE_DIR}/tests/TestMain.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE quorvale_${layer} GTest::gtest GTest::gmock quorvale_warnings)
  target_compile_definitions(${target} PRIVATE ${definitions})
  if(support)
    add_library(${target}_support STATIC ${support})
    target_include_directories(${target}_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${target}_support PUBLIC quorvale_${layer} GTest::gtest GTest::gmock
      PRIVATE quorvale_warnings)
    target_compile_definitions(${target}_support PRIVATE ${definitions})
    target_link_libraries(${target} PRIVATE ${target}_support)
  endif()
  quorvale_link_after(${target})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;QUORVALE_CONTENT=${QUORVALE_CONTENT_DIR}")
endfunction()

# The layers a target links, directly or through them, from its LINK_LIBRARIES (in out).
function(quorvale_linked_layers target out)
  set(found "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    get_target_property(links ${current} LINK_LIBRARIES)
    if(NOT links)
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    endif()
    if(current MATCHES "^quorvale_(.+)$" AND CMAKE_MATCH_1 IN_LIST QUORVALE_LAYERS)
      list(APPEND found ${CMAKE_MATCH_1})
    endif()
    foreach(link IN LISTS links)
      if(link MATCHES "^quorvale_(.+)$" AND CMAKE_MATCH_1 IN_LIST QUORVALE_LAYERS
         AND NOT CMAKE_MATCH_1 IN_LIST found)
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# quorvale_layers_check(): after every test program is made, writes what each layer's files may
# include (src/LAYER: its library's layers; tests/LAYER: those of the test programs built from it, and
# tests/support) and adds the check as a test, with its proof on a tree of bad includes.
function(quorvale_layers_check)
  set(map ${CMAKE_BINARY_DIR}/layers-map.cmake)
  set(text "set(QUORVALE_LAYERS ${QUORVALE_LAYERS})\n")
  get_property(test_targets DIRECTORY ${PROJECT_SOURCE_DIR}/tests PROPERTY BUILDSYSTEM_TARGETS)
  foreach(layer IN LISTS QUORVALE_LAYERS)
    quorvale_linked_layers(quorvale_${layer} src_layers)
    string(APPEND text "set(QUORVALE_MAY_INCLUDE_src_${layer} ${src_layers})\n")
    string(APPEND text "set(QUORVALE_PROGRAM_src_${layer} quorvale_${layer})\n")
    set(programs "")
    set(tests_layers ${layer} support)
    foreach(target IN LISTS test_targets)
      get_target_property(sources ${target} SOURCES)
      list(FILTER sources INCLUDE REGEX "^${PROJECT_SOURCE_DIR}/tests/${layer}/")
      if(sources)
        # A library of shared fixtures is named through the programs that link it.
        if(NOT target MATCHES "_support$")
          list(APPEND programs ${target})
        endif()
        quorvale_linked_layers(${target} linked)
        list(APPEND tests_layers ${linked})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES tests_layers)
    string(REPLACE ";" "/" programs "${programs}")
    string(APPEND text "set(QUORVALE_MAY_INCLUDE_tests_${layer} ${tests_layers})\n")
    string(APPEND text "set(QUORVALE_PROGRAM_tests_${layer} ${programs})\n")
  endforeach()
  file(WRITE ${map} "${text}")

  set(check ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
  add_test(NAME layers_are_kept COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DMAP=${map} -P ${check})
  # The check itself: a made-up tree with a bad include in src/ and in tests/ beside good ones, and a
  # folder that is no layer; it must fail and name exactly those three.
  set(bad ${PROJECT_SOURCE_DIR}/tests/fixtures/layers)
  add_test(NAME layers_check_names_a_bad_include
    COMMAND ${CMAKE_COMMAND} -DROOT=${bad} -DMAP=${map} -DCHECK=${check} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayersSelfTest.cmake)
endfunction()
