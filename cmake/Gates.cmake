# Build variants that check the code: warnings as errors, a sanitizer build and
# the fuzz targets. scripts/test turns them on, one build directory each.

option(LURRA_WERROR "Treat compiler warnings in our own code as errors" OFF)
option(LURRA_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(LURRA_FUZZ "Build the fuzz targets of fuzz/ (needs clang and its libFuzzer)" OFF)
option(LURRA_BENCH "Build the benchmarks of bench/" ON)

set(LURRA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # clang 14's function-type check reports every coroutine resumption.
  list(APPEND LURRA_SANITIZER_FLAGS -fno-sanitize=function)
endif()

if(LURRA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LURRA_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # The sanitizers everywhere; libFuzzer's coverage only in the fuzz targets
  # and the libraries they link (lurra_fuzz_coverage_targets, applied with the
  # build aids): it would cost the tests a fifth of their compile time.
  add_compile_options(${LURRA_SANITIZER_FLAGS})
  add_link_options(${LURRA_SANITIZER_FLAGS})
elseif(LURRA_SANITIZE)
  add_compile_options(${LURRA_SANITIZER_FLAGS})
  add_link_options(${LURRA_SANITIZER_FLAGS})
endif()

# lurra_collect_targets(<dir> <out-var>): every target defined in <dir> and the
# folders below it.
function(lurra_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    lurra_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# lurra_fuzz_coverage_targets(<out-var>): the fuzz targets and every library of
# ours they link, directly or through another.
function(lurra_fuzz_coverage_targets out)
  set(found)
  set(todo)
  lurra_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    if(target MATCHES "^fuzz_")
      list(APPEND todo ${target})
    endif()
  endforeach()
  while(todo)
    list(POP_FRONT todo target)
    if(target IN_LIST found)
      continue()
    endif()
    list(APPEND found ${target})
    get_target_property(libs ${target} LINK_LIBRARIES)
    foreach(lib IN LISTS libs)
      if(TARGET ${lib})
        get_target_property(imported ${lib} IMPORTED)
        if(NOT imported)
          list(APPEND todo ${lib})
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# lurra_has_our_files(<target> <regex> <out-var>): whether <target> lists a
# file of this repository (not one generated into the build tree) whose path
# matches <regex>.
function(lurra_has_our_files target regex out)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${source_dir}/${source}")
    endif()
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${source}" NORMALIZE in_tree)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${source}" NORMALIZE in_build)
    if(in_tree AND NOT in_build AND source MATCHES "${regex}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# lurra_apply_werror(): with LURRA_WERROR, every target that compiles a source
# file of this repository treats warnings as errors. Targets whose sources are
# all generated (the QML plugin and its initialisers, compiled resources) are
# Qt's code and keep their warnings as warnings.
function(lurra_apply_werror)
  if(NOT LURRA_WERROR)
    return()
  endif()
  lurra_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    lurra_has_our_files(${target} "\\.(cpp|h)$" ours)
    if(ours)
      set_property(TARGET ${target} PROPERTY COMPILE_WARNING_AS_ERROR ON)
    endif()
  endforeach()
endfunction()
