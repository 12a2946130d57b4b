# Fuzz targets. A fuzz build (TARNWICK_FUZZ=ON, clang, its own build tree; 'make fuzz') builds each
# target as a libFuzzer program with AddressSanitizer and UndefinedBehaviorSanitizer, every library
# it links instrumented too, and lists it in fuzz_targets.txt for scripts/run-fuzz.sh. Any other
# build compiles each target with a replay driver and runs its seed corpus once as a test, so the
# targets keep building and their seeds keep passing.

option(TARNWICK_FUZZ "Build the fuzz targets with libFuzzer (clang only)" OFF)
set(TARNWICK_FUZZ_MANIFEST ${PROJECT_BINARY_DIR}/fuzz_targets.txt)
# The tokens of JSON, for the targets whose input is JSON text.
set(TARNWICK_FUZZ_JSON_DICT ${PROJECT_SOURCE_DIR}/fuzz/json.dict)

if(TARNWICK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TARNWICK_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(fuzz_targets)
  file(WRITE ${TARNWICK_FUZZ_MANIFEST} "")
endif()

# tarnwick_fuzz_target(NAME name SOURCES ... LIBS ... CORPUS seed-folder [DICT dictionary])
# The sources define LLVMFuzzerTestOneInput. A relative CORPUS or DICT is taken from the calling
# folder; the dictionary (libFuzzer's -dict) is used by the fuzz runs only.
function(tarnwick_fuzz_target)
  cmake_parse_arguments(F "" "NAME;CORPUS;DICT" "SOURCES;LIBS" ${ARGN})
  get_filename_component(corpus ${F_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(dict "")
  if(F_DICT)
    get_filename_component(dict ${F_DICT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(TARNWICK_FUZZ)
    add_executable(${F_NAME} ${F_SOURCES})
    tarnwick_defaults(${F_NAME})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets ${F_NAME})
    file(APPEND ${TARNWICK_FUZZ_MANIFEST} "${F_NAME}\t${corpus}\t${dict}\n")
  elseif(TARNWICK_BUILD_TESTS)
    add_executable(${F_NAME} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    tarnwick_defaults(${F_NAME})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    # A replay is a test: built as the test programs are.
    tarnwick_test_build_options(${F_NAME})
    add_test(NAME ${F_NAME}_seeds COMMAND ${F_NAME} ${corpus})
    set_tests_properties(${F_NAME}_seeds PROPERTIES LABELS fuzz_seeds)
  endif()
endfunction()
