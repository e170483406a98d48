# Native 32-bit Linux build of the portable cores (pack files, archives, the script
# compiler, and every later core without a Windows header): their unit tests run here with
# AddressSanitizer and UndefinedBehaviorSanitizer, and their libFuzzer targets are built
# here. Configure with clang:
#   cmake -S . -B build-native -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
# clang keeps string literals in UTF-8 (it has no other execution character set); the
# tested logic does not depend on the bytes of the messages.
set(GAME_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=undefined)
set(GAME_NATIVE_FLAGS -m32 -g -O1 -fno-omit-frame-pointer -ffp-contract=off
    -fsanitize=fuzzer-no-link ${GAME_SANITIZE})
# GAME_NATIVE_BENCH: the same cores optimised, without sanitizers and with OpenMP, for the
# native benchmarks of bench/native (only their targets are built in such a tree). It is
# configured with GCC, whose 32-bit OpenMP runtime is installed (clang's is not).
option(GAME_NATIVE_BENCH "Optimised native tree for the benchmarks" OFF)
if(GAME_NATIVE_BENCH)
  set(GAME_SANITIZE -fopenmp)
  set(GAME_NATIVE_FLAGS -m32 -O2 -ffp-contract=off -fopenmp)
endif()
add_compile_options(${GAME_COMMON_FLAGS} ${GAME_NATIVE_FLAGS})
add_link_options(-m32 ${GAME_SANITIZE})
add_compile_definitions(GAME_NATIVE_BUILD)

include(cmake/libraries.cmake)
# Once every folder is in: no cycle among the libraries.
cmake_language(DEFER CALL game_check_library_graph)

# A fuzz target: one source with LLVMFuzzerTestOneInput, linked with the portable cores.
function(game_fuzz_target name)
  add_executable(${name} ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
endfunction()

# GoogleTest, built natively with the same flags.
set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
enable_testing()

# A native test program of one tests/ folder, run by CTest in this build. It links
# native_test_support, whose ShowErrorMessage records messages (tests/support/native_messages.h):
#   game_native_test(name SOURCES ... [LIBS ...])
function(game_native_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE native_test_support gmock gtest_main ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# The portable cores, and the tests/ folders with native tests (each folder's
# CMakeLists.txt tells the two builds apart with GAME_NATIVE_BUILD_TREE).
set(GAME_NATIVE_BUILD_TREE ON)
add_subdirectory(host)
add_subdirectory(host/files)
add_subdirectory(script/compiler)
add_subdirectory(script/vm)
add_subdirectory(graphics/blend)
add_subdirectory(graphics/planes)
add_subdirectory(graphics/copy)
add_subdirectory(graphics/rotate)
add_subdirectory(graphics/sprites)
add_subdirectory(graphics/effects)
add_subdirectory(graphics/rotate_bilinear)
add_subdirectory(net)
add_subdirectory(media)
add_subdirectory(configure)
add_subdirectory(p3d)
add_subdirectory(script/builtins)
add_subdirectory(tests/fuzz)
add_subdirectory(tests/support ${CMAKE_BINARY_DIR}/tests/support)
add_subdirectory(tests/host ${CMAKE_BINARY_DIR}/tests/host)
add_subdirectory(tests/host/files ${CMAKE_BINARY_DIR}/tests/host/files)
add_subdirectory(tests/graphics/blend ${CMAKE_BINARY_DIR}/tests/graphics/blend)
add_subdirectory(tests/net ${CMAKE_BINARY_DIR}/tests/net)
add_subdirectory(tests/graphics/planes ${CMAKE_BINARY_DIR}/tests/graphics/planes)
add_subdirectory(tests/graphics/copy ${CMAKE_BINARY_DIR}/tests/graphics/copy)
add_subdirectory(tests/graphics/sprites ${CMAKE_BINARY_DIR}/tests/graphics/sprites)
add_subdirectory(tests/graphics/effects ${CMAKE_BINARY_DIR}/tests/graphics/effects)
add_subdirectory(tests/media ${CMAKE_BINARY_DIR}/tests/media)
add_subdirectory(tests/configure ${CMAKE_BINARY_DIR}/tests/configure)
add_subdirectory(tests/p3d ${CMAKE_BINARY_DIR}/tests/p3d)
add_subdirectory(tests/script/builtins ${CMAKE_BINARY_DIR}/tests/script/builtins)
add_subdirectory(tests/graphics/rotate ${CMAKE_BINARY_DIR}/tests/graphics/rotate)
add_subdirectory(tests/graphics/rotate_bilinear ${CMAKE_BINARY_DIR}/tests/graphics/rotate_bilinear)
if(GAME_NATIVE_BENCH)
  add_subdirectory(bench/native ${CMAKE_BINARY_DIR}/bench-native)
endif()
