# What shortens a build from nothing (CI's): precompiled headers and, with
# LURRA_UNITY_BUILD, one compile per few files of a library.
#
# Precompiled headers. Parsing Qt's and QCoro's headers again for every file
# was most of the build's time. Two hosts make them: lurra_src_pch
# (cmake/pch/Qt.h) for the libraries and programs, lurra_test_pch
# (tests/common/TestPch.h) for the tests, whose code is compiled without
# optimisation (lurra_test_code) and so cannot share the other.
#
# lurra_plugin_pch is lurra_src_pch's header with Qt's plugin macros defined,
# for the plugins Qt generates for our QML modules.
#
# A host takes only the include folders of the modules its header reads and
# none of their QT_*_LIB definitions: the header means the same whichever
# modules a target links, and a compiler accepts it for targets that define
# more. Set CMAKE_DISABLE_PRECOMPILE_HEADERS=ON to build without them.

# Unity builds. A library's files are compiled a few at a time as one, so the
# headers and templates they share are read and instantiated once per batch:
# its files keep their file-local names (an anonymous namespace or static)
# distinct within the library. Off by default, because a change to one file
# then compiles its whole batch again; scripts/test turns it on.
option(LURRA_UNITY_BUILD "Compile the libraries' files a few at a time as one" OFF)
set(LURRA_UNITY_BATCH_SIZE 8)

set(LURRA_PCH_MODULES Qt6::Core Qt6::Gui Qt6::Network Qt6::Qml Qt6::QmlIntegration Qt6::Quick QCoro6::Core)

# lurra_add_pch_host(<name> <source> <header> [MODULES …]): an object library
# that only makes <header>'s precompiled form for others to reuse.
function(lurra_add_pch_host name source header)
  cmake_parse_arguments(ARG "" "" "MODULES" ${ARGN})
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
  foreach(module IN LISTS LURRA_PCH_MODULES ARG_MODULES)
    target_include_directories(${name} SYSTEM PRIVATE $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_compile_definitions(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>)
  target_precompile_headers(${name} PRIVATE ${header})
  # clang records the headers' times in the header it makes, so a fresh
  # checkout in the same folder would make a different one and miss the
  # compiler cache for every file that reads it. (It records the folder too:
  # a checkout elsewhere misses all the same.)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${name} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
endfunction()

# lurra_moc_file_without_pch(<target>): automoc's own file of a target is
# compiled without the precompiled header. A test includes its moc output
# itself, and every source file of ours includes its header's
# ("moc_Foo.cpp" at the end of Foo.cpp, compiled with the file, in its unity
# batch), which leaves that file empty; loading the whole precompiled header
# for it would still cost a quarter of a second under clang and about 1.5 s
# (280 MB) under gcc.
function(lurra_moc_file_without_pch target)
  get_target_property(bin ${target} BINARY_DIR)
  set_source_files_properties("${bin}/${target}_autogen/mocs_compilation.cpp" TARGET_DIRECTORY ${target}
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# moc through cmake/moc.in, which leaves out the compiler's own include folders.
function(lurra_configure_moc out)
  get_target_property(LURRA_MOC Qt6::moc IMPORTED_LOCATION)
  set(dropped)
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    list(APPEND dropped "\"-I${dir}\"")
  endforeach()
  list(JOIN dropped "|" LURRA_MOC_DROPPED)
  if(NOT LURRA_MOC_DROPPED)
    set(LURRA_MOC_DROPPED "\"\"")
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/cmake/moc.in ${CMAKE_BINARY_DIR}/lurra-moc @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                  WORLD_EXECUTE)
  set(${out} ${CMAKE_BINARY_DIR}/lurra-moc PARENT_SCOPE)
endfunction()

# lurra_apply_build_aids(): every target's automoc runs moc through
# lurra_configure_moc; every library and program of src/, standin/ and bench/
# that compiles a file of ours reuses lurra_src_pch (the tests take theirs in
# lurra_add_test) and, with LURRA_UNITY_BUILD, is a unity build (not the
# benchmarks: a file or two each). Called once, after every target exists.
function(lurra_apply_build_aids)
  set(src_root "${CMAKE_SOURCE_DIR}/src")
  set(standin_root "${CMAKE_SOURCE_DIR}/standin")
  set(bench_root "${CMAKE_SOURCE_DIR}/bench")
  lurra_collect_targets(${CMAKE_SOURCE_DIR} targets)
  lurra_configure_moc(moc)
  set(covered)
  if(LURRA_FUZZ)
    lurra_fuzz_coverage_targets(covered)
    foreach(target IN LISTS covered)
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endforeach()
  endif()
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${moc})
    endif()
    get_target_property(type ${target} TYPE)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(source_dir ${target} SOURCE_DIR)
    cmake_path(IS_PREFIX src_root "${source_dir}" NORMALIZE in_src)
    cmake_path(IS_PREFIX standin_root "${source_dir}" NORMALIZE in_standin)
    cmake_path(IS_PREFIX bench_root "${source_dir}" NORMALIZE in_bench)
    if(reused OR NOT (in_src OR in_standin OR in_bench))
      continue()
    endif()
    # What Qt generates for a QML module, a file or two each: the plugin, the
    # object that imports it and the loader of its compiled QML. Each reads
    # enough of Qt's headers to take seconds; Qt's plugin macros differ in a
    # plugin (QT_PLUGIN, QT_STATICPLUGIN; our modules are static), hence a host
    # of their own.
    get_target_property(definitions ${target} COMPILE_DEFINITIONS)
    if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
      if(target MATCHES "qmlplugin(_init)?$")
        target_precompile_headers(${target} REUSE_FROM lurra_plugin_pch)
        continue()
      elseif(type STREQUAL "OBJECT_LIBRARY" AND target MATCHES "_qmlcache$")
        target_precompile_headers(${target} REUSE_FROM lurra_src_pch)
        continue()
      endif()
    endif()
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$"
       OR definitions MATCHES "QT_(STATIC)?PLUGIN")
      continue()
    endif()
    lurra_has_our_files(${target} "\\.cpp$" ours)
    if(NOT ours)
      continue()
    endif()
    if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
      if(target IN_LIST covered)
        target_precompile_headers(${target} REUSE_FROM lurra_src_fuzz_pch)
      else()
        target_precompile_headers(${target} REUSE_FROM lurra_src_pch)
      endif()
      if(automoc)
        lurra_moc_file_without_pch(${target})
      endif()
    endif()
    if(LURRA_UNITY_BUILD AND NOT in_bench)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${LURRA_UNITY_BATCH_SIZE})
      # In a batch every file but the batch is a header to gcc, so a
      # template instantiated with a file-local type draws this warning.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
      endif()
    endif()
  endforeach()
endfunction()
