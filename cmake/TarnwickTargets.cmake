# Shared settings for the project's own targets: strict warnings, the repository root as include
# root (headers are included as <rulewright/rules/...>), and the sanitizers in CI builds.

# Warnings stop the build only where the project's own compilers build it (the Makefile's dev, CI
# and fuzz trees turn this on): a packager's Release or Debug build with another compiler version
# must not fail on a warning that version adds.
option(TARNWICK_WERROR "Treat warnings in the project's own code as errors" OFF)
if(MSVC)
  # /utf-8: the sources hold Chinese text.
  set(TARNWICK_WARNINGS /W4 /permissive- /utf-8)
  if(TARNWICK_WERROR)
    list(APPEND TARNWICK_WARNINGS /WX)
  endif()
else()
  set(TARNWICK_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
      -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
  if(TARNWICK_WERROR)
    list(APPEND TARNWICK_WARNINGS -Werror)
  endif()
endif()

# The test programs' own files are checks, not hot paths: optimising them costs half their compile
# time and finds nothing the optimised libraries they test do not. They build at -O0 (with the
# build type's debug information) unless TARNWICK_OPTIMIZE_TESTS is on.
option(TARNWICK_OPTIMIZE_TESTS "Compile the tests' own files with the build type's optimisation" OFF)
if(MSVC)
  set(TARNWICK_TEST_OPT_FLAGS /Od)
else()
  set(TARNWICK_TEST_OPT_FLAGS -O0)
endif()

# The test programs compile their files in batches (a unity build) in every tree: their files
# share GoogleTest's, Qt's and JSON's templates, and a batch instantiates and emits those once
# instead of once per file, a third of what the files cost apart. Touching one test file rebuilds
# its batch (up to 8 files, at -O0); TARNWICK_UNITY_TESTS=OFF builds them file by file. The
# folders of TARNWICK_UNITY_EXCLUDED_DIRS build file by file in any case.
option(TARNWICK_UNITY_TESTS "Compile the test programs' files in batches" ON)

# With the build type's full debug information, a debugger shows the locals of the tests' own
# functions; without (TARNWICK_TEST_DEBUG_LOCALS=OFF, the Makefile's dev and CI trees), their files
# carry what a backtrace needs, functions and line tables (-g1), and cost a sixth less to compile.
# The libraries they test keep the build type's.
option(TARNWICK_TEST_DEBUG_LOCALS "Describe the tests' own local variables for a debugger" ON)

# The compiler flags of the tests' own files, and of the precompiled headers they share.
function(tarnwick_test_compile_flags target)
  if(NOT TARNWICK_OPTIMIZE_TESTS)
    target_compile_options(${target} PRIVATE ${TARNWICK_TEST_OPT_FLAGS})
  endif()
  if(NOT TARNWICK_TEST_DEBUG_LOCALS AND NOT MSVC)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
  endif()
endfunction()

# How a test program's, a fuzz replay's, a screenshot tool's or a test-support library's own files
# are compiled.
function(tarnwick_test_build_options target)
  tarnwick_test_compile_flags(${target})
  if(TARNWICK_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
  endif()
endfunction()

# g++ 12 at -O3 reports -Wrestrict inside libstdc++'s own string code once it is inlined into ours
# (GCC bug 105329). At -O2 it seldom does, and those few places are written around. So Release
# builds with g++ 12 turn the warning off in the files that trip it, and nowhere else:
# tarnwick_no_restrict_warning(<target> <files of the target>...), called where the files are
# listed.
set(TARNWICK_GCC12_O3
    "$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_GREATER_EQUAL:$<CXX_COMPILER_VERSION>,12>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>,$<CONFIG:Release>>")
function(tarnwick_no_restrict_warning target)
  set_property(SOURCE ${ARGN} TARGET_DIRECTORY ${target} APPEND PROPERTY
               COMPILE_OPTIONS "$<${TARNWICK_GCC12_O3}:-Wno-restrict>")
endfunction()

if(TARNWICK_SANITIZE)
  if(MSVC)
    message(FATAL_ERROR "TARNWICK_SANITIZE needs gcc or clang")
  endif()
  set(TARNWICK_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${TARNWICK_SANITIZER_FLAGS})
  add_link_options(${TARNWICK_SANITIZER_FLAGS})
endif()
if(TARNWICK_TSAN)
  if(MSVC OR TARNWICK_SANITIZE)
    message(FATAL_ERROR "TARNWICK_TSAN needs gcc or clang, and excludes TARNWICK_SANITIZE")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Applies the project's defaults to one of its own targets.
function(tarnwick_defaults target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    return()
  endif()
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${TARNWICK_WARNINGS})
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET default)
  # macOS refuses a shared library with unresolved symbols; the Linux build checks the same, so
  # every library names all it links. (The sanitizers' runtimes resolve only in the program.)
  if(type STREQUAL "SHARED_LIBRARY" AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT TARNWICK_SANITIZE
     AND NOT TARNWICK_TSAN)
    target_link_options(${target} PRIVATE LINKER:--no-undefined)
  endif()
endfunction()

# tarnwick_test(NAME name SOURCES ... LIBS ... [GUI] [QT])
# One GoogleTest program, registered with CTest under its own name. GUI tests run offscreen.
function(tarnwick_test)
  cmake_parse_arguments(T "GUI;QT" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT TARNWICK_BUILD_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  tarnwick_defaults(${T_NAME})
  if(T_QT OR T_GUI)
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  tarnwick_test_build_options(${T_NAME})
  set_property(GLOBAL APPEND PROPERTY TARNWICK_TEST_TARGETS ${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(env "TARNWICK_TEST=1")
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT}
                       LABELS "${T_LABELS}")
endfunction()

# tarnwick_table_shot_tests(<prefix> <tool> [ENV ...])
# Runs a screenshot tool over the table (tarnwick/app/tools/table_shots.h) as three tests,
# <prefix>_desktop at 1280x720 and the phones held sideways on the Android paths at their density,
# <prefix>_phone_1280x720 (640x360 dp at 2.0) and <prefix>_phone_2340x1080 (851x393 dp at 2.75),
# writing into the folder's screenshots/. ENV adds variables to all three.
function(tarnwick_table_shot_tests prefix tool)
  cmake_parse_arguments(S "" "" "ENV" ${ARGN})
  if(NOT TARNWICK_BUILD_TESTS)
    return()
  endif()
  set(env "QT_QPA_PLATFORM=offscreen;TARNWICK_TEST=1" ${S_ENV})
  foreach(shot "desktop;1280x720" "phone_1280x720;1280x720@2.0" "phone_2340x1080;2340x1080@2.75")
    list(GET shot 0 name)
    list(GET shot 1 size)
    add_test(NAME ${prefix}_${name}
             COMMAND ${tool} ${CMAKE_CURRENT_BINARY_DIR}/screenshots ${name} ${size})
    if(name STREQUAL "desktop")
      set_tests_properties(${prefix}_${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 60)
    else()
      set_tests_properties(${prefix}_${name} PROPERTIES
                           ENVIRONMENT "${env};TARNWICK_PLATFORM=android" TIMEOUT 60)
    endif()
  endforeach()
endfunction()

# Precompiled headers: the standard and third-party headers that most files of a target include,
# parsed once per target instead of once per file. Only third-party headers, so a file that
# forgets an include of ours still fails to build; TARNWICK_PCH=OFF builds without them. They pay
# where the headers are most of a file's work (the widgets: half the compile time); in the files
# that read JSON the code generation dominates and a precompiled header saved nothing (measured).
option(TARNWICK_PCH "Precompile the common third-party headers of the widget targets" ON)
set(TARNWICK_PCH_STD <algorithm> <chrono> <functional> <map> <memory> <mutex> <optional> <string>
    <string_view> <utility> <vector>)

# tarnwick_precompile(<target> [LOG] [JSON] [CORE] [QT] [WIDGETS] [GTEST])
# tarnwick_precompile(<target> REUSE_FROM <other>)
# LOG: spdlog and fmt; JSON: nlohmann::json; CORE: Qt Core; QT: Qt Core and Gui; WIDGETS: Qt
# Widgets too; GTEST: GoogleTest and GoogleMock. REUSE_FROM shares the header of a target compiled
# with the same flags; a mismatch fails the build (-Winvalid-pch is an error). With GCC the shared
# libraries that ask for the same headers share one, compiled once in a target of its own (as the
# test programs do, see tarnwick_test_pch_hosts): a header costs 10 to 20 s, and most libraries
# are only a few batches.
function(tarnwick_precompile target)
  cmake_parse_arguments(P "LOG;JSON;CORE;QT;WIDGETS;GTEST" "REUSE_FROM" "" ${ARGN})
  if(NOT TARNWICK_PCH OR NOT TARGET ${target})
    return()
  endif()
  if(P_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${P_REUSE_FROM})
    return()
  endif()
  set(headers ${TARNWICK_PCH_STD})
  # What a shared header's host links: the libraries whose defines its headers read.
  set(host_libs "")
  if(P_LOG)
    list(APPEND headers <spdlog/logger.h> <fmt/format.h>)
    list(APPEND host_libs spdlog::spdlog fmt::fmt)
  endif()
  if(P_JSON)
    list(APPEND headers <nlohmann/json.hpp>)
    list(APPEND host_libs nlohmann_json::nlohmann_json)
  endif()
  if(P_CORE OR P_QT OR P_WIDGETS)
    list(APPEND headers <QByteArray> <QObject> <QString> <QTimer>)
  endif()
  if(P_QT OR P_WIDGETS)
    list(APPEND headers <QImage> <QPainter>)
  endif()
  if(P_WIDGETS)
    list(APPEND headers <QMouseEvent> <QWidget>)
    list(APPEND host_libs Qt6::Widgets)
  elseif(P_QT)
    list(APPEND host_libs Qt6::Gui)
  elseif(P_CORE)
    list(APPEND host_libs Qt6::Core)
  endif()
  if(P_GTEST)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  get_target_property(type ${target} TYPE)
  tarnwick_is_test_support(${target} ${CMAKE_CURRENT_SOURCE_DIR} test_support)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND type STREQUAL "SHARED_LIBRARY" AND NOT P_GTEST
     AND NOT test_support)
    set(kind "")
    foreach(part LOG JSON CORE QT WIDGETS)
      if(P_${part})
        string(TOLOWER "${kind}_${part}" kind)
      endif()
    endforeach()
    set(host tarnwick_library_pch${kind})
    if(NOT TARGET ${host})
      tarnwick_pch_host(${host})
      target_link_libraries(${host} PRIVATE ${host_libs})
      target_precompile_headers(${host} PRIVATE ${headers})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${host})
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# A target of its own that compiles a shared precompiled header (made by the first target that
# asks for it): position-independent and with the project's flags, as the targets that reuse it.
function(tarnwick_pch_host host)
  set(source ${PROJECT_BINARY_DIR}/pch_host.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The host of a shared precompiled header.\n")
  endif()
  add_library(${host} OBJECT ${source})
  tarnwick_defaults(${host})
  set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# The test programs share three precompiled headers instead of parsing GoogleTest (and Qt and JSON)
# in each of their files: one for the tests that link Qt Widgets, one for those that link only
# other Qt libraries, one for the rest, as the Qt headers read the defines of the Qt libraries a
# target links. Each is compiled once, in a target of its own with the tests' flags; every test
# compiles position-independent, as the Qt ones must, so that all match their header. GCC only: it
# checks a shared header against each file's flags and defines (-Winvalid-pch).
set(TARNWICK_TEST_PCH_KINDS plain qt widgets)
function(tarnwick_test_pch_hosts)
  if(NOT TARNWICK_PCH OR NOT TARNWICK_BUILD_TESTS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  foreach(kind ${TARNWICK_TEST_PCH_KINDS})
    set(host tarnwick_test_pch_${kind})
    tarnwick_pch_host(${host})
    target_link_libraries(${host} PRIVATE GTest::gtest GTest::gmock nlohmann_json::nlohmann_json)
    tarnwick_test_compile_flags(${host})
  endforeach()
  target_link_libraries(tarnwick_test_pch_qt PRIVATE Qt6::Core)
  target_link_libraries(tarnwick_test_pch_widgets PRIVATE Qt6::Widgets)
  tarnwick_precompile(tarnwick_test_pch_plain JSON GTEST)
  tarnwick_precompile(tarnwick_test_pch_qt JSON CORE GTEST)
  tarnwick_precompile(tarnwick_test_pch_widgets JSON WIDGETS GTEST)
endfunction()

# The kind of test header `target` takes, in `out`: widgets when it links Qt Widgets, directly or
# through the libraries it links, qt when it links another Qt library, plain otherwise.
function(tarnwick_test_pch_kind target out)
  set(kind plain)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" t "${t}")
    if(t STREQUAL "Qt6::Widgets")
      set(${out} widgets PARENT_SCOPE)
      return()
    elseif(t MATCHES "^Qt6::")
      set(kind qt)
    endif()
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    get_target_property(imported ${t} IMPORTED)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(libs ${t} LINK_LIBRARIES)
      if(libs)
        list(APPEND todo ${libs})
      endif()
    endif()
    get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
    if(libs)
      list(APPEND todo ${libs})
    endif()
  endwhile()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

# Called once every target is defined: each test program takes the shared header of its kind,
# unless it has one of its own.
function(tarnwick_test_precompiled_headers)
  if(NOT TARGET tarnwick_test_pch_plain)
    return()
  endif()
  get_property(tests GLOBAL PROPERTY TARNWICK_TEST_TARGETS)
  foreach(test ${tests})
    get_target_property(own ${test} PRECOMPILE_HEADERS)
    get_target_property(reused ${test} PRECOMPILE_HEADERS_REUSE_FROM)
    if(own OR reused)
      continue()
    endif()
    tarnwick_test_pch_kind(${test} kind)
    target_precompile_headers(${test} REUSE_FROM tarnwick_test_pch_${kind})
    target_compile_options(${test} PRIVATE -fPIC)
  endforeach()
endfunction()

# Unity builds (-DCMAKE_UNITY_BUILD=ON, every tree of the Makefile) compile a library's or a
# program's files in batches of up to 8, one unit per batch: its files share Qt's, JSON's and the
# standard library's templates, and a batch instantiates and emits them once, where file by file
# each file does (a clean build costs a third less). Touching one file rebuilds its batch. The
# folders listed here, whose files are changed and rebuilt one at a time most often (the table and
# the game), build file by file in any case.
set(TARNWICK_UNITY_EXCLUDED_DIRS tarnwick/table tarnwick/game)
function(tarnwick_unity_exclusions)
  if(NOT CMAKE_UNITY_BUILD AND NOT TARNWICK_UNITY_TESTS)
    return()
  endif()
  foreach(dir ${TARNWICK_UNITY_EXCLUDED_DIRS})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${dir})
      continue()
    endif()
    get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
    endforeach()
  endforeach()
endfunction()

# Whether `target`, defined in the folder `dir`, is one of the libraries described below.
function(tarnwick_is_test_support target dir out)
  if(target MATCHES "_(testing|fuzzing)$" OR dir MATCHES "^${PROJECT_SOURCE_DIR}/testsupport(/|$)"
     OR dir MATCHES "/(tests|fuzz)$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The libraries only tests and fuzz replays link (fixtures, fake servers, recording clients, the
# fuzz targets' checks and readers) are test code too: outside a fuzz build they compile like the
# test programs' own files, at -O0 and in batches. They are the libraries of testsupport/ and of the
# tests/ and fuzz/ folders, and those named *_testing or *_fuzzing. So are the screenshot tools
# (*-screenshots), which run as tests. Called once every target is defined (and before
# tarnwick_unity_exclusions).
function(tarnwick_test_support_options)
  if(TARNWICK_FUZZ OR NOT TARNWICK_BUILD_TESTS)
    return()
  endif()
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE" AND target MATCHES "-screenshots$")
        tarnwick_test_build_options(${target})
        continue()
      elseif(NOT type MATCHES "^(STATIC|SHARED|OBJECT)_LIBRARY$")
        continue()
      endif()
      tarnwick_is_test_support(${target} ${dir} test_support)
      if(test_support)
        tarnwick_test_build_options(${target})
      endif()
    endforeach()
  endwhile()
endfunction()
