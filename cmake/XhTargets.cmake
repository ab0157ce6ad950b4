# xh_library(NAME [DEPS dep...] [PKG pkgconfig-module...])
#   A static library from every .cpp file of the calling folder.
function(xh_library name)
  cmake_parse_arguments(X "" "" "DEPS;PKG" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT srcs)
    # Headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${X_DEPS} Threads::Threads)
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${X_DEPS} Threads::Threads)
  foreach(p ${X_PKG})
    string(MAKE_C_IDENTIFIER "${p}" pid)
    if(NOT TARGET PkgConfig::XH_${pid})
      pkg_check_modules(XH_${pid} REQUIRED IMPORTED_TARGET GLOBAL ${p})
    endif()
    target_link_libraries(${name} PUBLIC PkgConfig::XH_${pid})
  endforeach()
endfunction()

# xh_test_support(): the helpers of tests/support, built once for every test.
function(xh_test_support)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  add_library(xh_test_support STATIC ${support})
  target_include_directories(xh_test_support PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(xh_test_support PUBLIC GTest::gtest Threads::Threads)
  target_compile_definitions(xh_test_support PUBLIC
    XH_SOURCE_ROOT="${CMAKE_SOURCE_DIR}" XH_BINARY_ROOT="${CMAKE_BINARY_DIR}")
endfunction()

# xh_test(NAME [FILES glob...] [DEPS dep...])
#   A GoogleTest program from the .cpp files of the calling folder that match
#   FILES (default: all of them) linked with tests/support; each test
#   case becomes one CTest test. XH_SOURCE_ROOT and XH_BINARY_ROOT tell the
#   tests where the tools and the built programs are.
function(xh_test name)
  cmake_parse_arguments(X "" "" "FILES;DEPS" ${ARGN})
  if(NOT X_FILES)
    set(X_FILES *.cpp)
  endif()
  set(srcs)
  foreach(pattern ${X_FILES})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${X_DEPS} xh_test_support GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "XH_SOURCE_ROOT=${CMAKE_SOURCE_DIR};XH_BINARY_ROOT=${CMAKE_BINARY_DIR}")
endfunction()
