# taxelia_module(<target> <dir under src> [RECURSE] [deps...])
# A module is a static library made of src/<dir>/*.cpp; its tests are tests/<dir>/*.cpp,
# built into test_<target> and registered with CTest. With RECURSE the module also takes the
# sources and tests of the subfolders of <dir> (a family that keeps each of its models in a
# folder of its own).
function(taxelia_module target dir)
  cmake_parse_arguments(PARSE_ARGV 2 module "RECURSE" "" "")
  set(deps ${module_UNPARSED_ARGUMENTS})
  set(glob GLOB)
  if(module_RECURSE)
    set(glob GLOB_RECURSE)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${deps})
  else()
    # A module still made of headers only.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${deps})
  endif()
  file(${glob} tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(tests)
    add_executable(test_${target} ${tests})
    target_include_directories(test_${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(test_${target} PRIVATE ${target} GTest::gtest_main GTest::gmock)
    # Tests of the application run with the program's model catalogue filled.
    if(NOT target MATCHES "^rt_")
      target_sources(test_${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/model_catalogue_environment.cpp)
      target_link_libraries(test_${target} PRIVATE app)
    endif()
    gtest_discover_tests(test_${target} WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
                         PROPERTIES ENVIRONMENT "TAXELIA_BIN=${PROJECT_BINARY_DIR}" DISCOVERY_TIMEOUT 30)
  endif()
endfunction()
