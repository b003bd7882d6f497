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

# quorvale_tests(LAYER): one GoogleTest program per layer from tests/LAYER.
function(quorvale_tests layer)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/tests/${layer}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${layer})
  add_executable(${target} ${sources} ${PROJECT_SOURCE_DIR}/tests/TestMain.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE quorvale_${layer} GTest::gtest GTest::gmock quorvale_warnings)
  target_compile_definitions(${target} PRIVATE
    QUORVALE_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    QUORVALE_BAKED_CONTENT="${QUORVALE_CONTENT_DIR}")
  add_dependencies(${target} content)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;QUORVALE_CONTENT=${QUORVALE_CONTENT_DIR}")
endfunction()
