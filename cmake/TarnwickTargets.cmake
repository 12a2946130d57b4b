# Shared settings for the project's own targets: strict warnings, the repository root as include
# root (headers are included as <rulewright/rules/...>), and the sanitizers in CI builds.

set(TARNWICK_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough -Werror)
# g++ 12 reports -Wrestrict inside libstdc++'s own string concatenation at -O3 (GCC bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
  list(APPEND TARNWICK_WARNINGS -Wno-restrict)
endif()

if(TARNWICK_SANITIZE)
  set(TARNWICK_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${TARNWICK_SANITIZER_FLAGS})
  add_link_options(${TARNWICK_SANITIZER_FLAGS})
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

# Precompiled headers: the standard and third-party headers that most files of a target include,
# parsed once per target instead of once per file. Only third-party headers, so a file that
# forgets an include of ours still fails to build; TARNWICK_PCH=OFF builds without them. They pay
# where the headers are most of a file's work (the widgets: half the compile time); in the files
# that read JSON the code generation dominates and a precompiled header saved nothing (measured).
option(TARNWICK_PCH "Precompile the common third-party headers of the widget targets" ON)
set(TARNWICK_PCH_STD <algorithm> <chrono> <functional> <map> <memory> <mutex> <optional> <string>
    <string_view> <utility> <vector>)

# tarnwick_precompile(<target> [LOG] [JSON] [QT] [WIDGETS] [GTEST])
# tarnwick_precompile(<target> REUSE_FROM <other>)
# LOG: spdlog and fmt; JSON: nlohmann::json; QT: Qt Core and Gui; WIDGETS: Qt Widgets too;
# GTEST: GoogleTest and GoogleMock. REUSE_FROM shares the header of a target compiled with the
# same flags (the tests of one folder); a mismatch fails the build (-Winvalid-pch is an error).
function(tarnwick_precompile target)
  cmake_parse_arguments(P "LOG;JSON;QT;WIDGETS;GTEST" "REUSE_FROM" "" ${ARGN})
  if(NOT TARNWICK_PCH OR NOT TARGET ${target})
    return()
  endif()
  if(P_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${P_REUSE_FROM})
    return()
  endif()
  set(headers ${TARNWICK_PCH_STD})
  if(P_LOG)
    list(APPEND headers <spdlog/logger.h> <fmt/format.h>)
  endif()
  if(P_JSON)
    list(APPEND headers <nlohmann/json.hpp>)
  endif()
  if(P_QT OR P_WIDGETS)
    list(APPEND headers <QByteArray> <QImage> <QObject> <QPainter> <QString> <QTimer>)
  endif()
  if(P_WIDGETS)
    list(APPEND headers <QMouseEvent> <QWidget>)
  endif()
  if(P_GTEST)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
