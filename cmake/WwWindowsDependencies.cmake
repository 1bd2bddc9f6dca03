# What a Windows build takes from the Debian machine that cross-compiles it: the header-only
# libraries, each seen through a folder of links of its own (the machine's /usr/include would
# put glibc's headers before mingw's), and GoogleTest compiled from its sources with the
# cross-compiler (its own CMake names the targets GTest::gtest and the rest).
set(WW_HEADER_ROOT ${PROJECT_BINARY_DIR}/header_only_root)
file(MAKE_DIRECTORY ${WW_HEADER_ROOT})

function(ww_header_only_library target folder)
  find_path(root_${folder} ${folder} PATHS /usr/include REQUIRED NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH)
  file(CREATE_LINK ${root_${folder}}/${folder} ${WW_HEADER_ROOT}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE ${WW_HEADER_ROOT})
endfunction()

ww_header_only_library(nlohmann_json::nlohmann_json nlohmann)
ww_header_only_library(CLI11::CLI11 CLI)
find_package(Threads REQUIRED)

if(WW_BUILD_TESTS)
  find_path(WW_GOOGLETEST_SOURCE googletest/CMakeLists.txt PATHS /usr/src/googletest REQUIRED
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${WW_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL
                   SYSTEM)
endif()
