# What makes a build wait less without changing what it builds: the compiler cache, and the
# compiler's and linker's settings that the Makefile's trees choose (a packager's build keeps the
# toolchain's own unless it asks).

# A second clean build costs little where ccache is installed; a launcher given on the command line
# wins, and CCACHE_DISABLE=1 in the environment turns it off for one build. ccache caches a unit
# that reads a precompiled header only with these sloppiness settings (the header's own defines
# and time macros are not hashed), so the build gives them to it rather than each machine's
# configuration.
find_program(TARNWICK_CCACHE ccache)
find_program(TARNWICK_ENV env)
if(TARNWICK_CCACHE)
  set(TARNWICK_CCACHE_LAUNCHER ${TARNWICK_CCACHE})
  if(TARNWICK_ENV)
    set(TARNWICK_CCACHE_LAUNCHER ${TARNWICK_ENV} CCACHE_SLOPPINESS=pch_defines,time_macros
                                 ${TARNWICK_CCACHE})
  endif()
  foreach(lang C CXX)
    if(NOT CMAKE_${lang}_COMPILER_LAUNCHER AND NOT DEFINED ENV{CMAKE_${lang}_COMPILER_LAUNCHER})
      set(CMAKE_${lang}_COMPILER_LAUNCHER ${TARNWICK_CCACHE_LAUNCHER})
    endif()
  endforeach()
endif()

# At -O2, GCC's variable tracking (which follows each local variable through the registers it
# lives in, for a debugger) takes a fifth of a library file's compile time. The Makefile's test
# trees turn it off: backtraces, line tables, types and parameters stay; a debugger shows a local
# held in a register as optimised out. It does nothing at -O0 (the tests' own files).
option(TARNWICK_VAR_TRACKING "Track optimised local variables for the debugger (GCC)" ON)
if(NOT TARNWICK_VAR_TRACKING AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fno-var-tracking)
endif()

# GCC collects its own garbage from the time its heap passes a size it derives from the machine's
# memory (at most 128 MB); a batch of files grows to about a gigabyte and frees little, so most of
# those collections are wasted: up to a tenth of each unit's compile time, optimised or not. The
# Makefile's trees let the heap reach TARNWICK_GCC_HEAP_MB before the first one (1024: a unit's
# peak memory grows by a sixth to a fifth). 0 keeps GCC's choice.
set(TARNWICK_GCC_HEAP_MB 0 CACHE STRING
    "Heap size, in MB, before GCC's first garbage collection (0: GCC's own)")
if(TARNWICK_GCC_HEAP_MB AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  math(EXPR tarnwick_heap_kb "${TARNWICK_GCC_HEAP_MB} * 1024")
  add_compile_options(--param=ggc-min-heapsize=${tarnwick_heap_kb})
endif()

# The linker, as for -fuse-ld= (lld, gold; empty: the compiler's own). The Makefile's trees take
# lld: GNU ld spends three times its CPU time on the same links.
set(TARNWICK_LINKER "" CACHE STRING
    "Linker to use, as -fuse-ld=<linker> (empty: the compiler's own)")
if(TARNWICK_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=${TARNWICK_LINKER}" TARNWICK_LINKS_WITH_${TARNWICK_LINKER})
  if(NOT TARNWICK_LINKS_WITH_${TARNWICK_LINKER})
    message(FATAL_ERROR "TARNWICK_LINKER=${TARNWICK_LINKER}: the compiler cannot link with it "
                        "(scripts/install-deps.sh installs lld; empty takes the compiler's own)")
  endif()
  add_link_options(-fuse-ld=${TARNWICK_LINKER})
endif()
