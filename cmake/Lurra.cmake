# Shared build helpers.

# Build information keys: every executable carries them as the resource
# :/Info.json. Each key is a cache variable, so a build can set its own
# (-DLurraAPIOrigin=https://…). LURRA_INFO (environment) may name a JSON file
# whose keys override these at run time.
set(LurraAPIOrigin "https://api.lurra.app" CACHE STRING "API origin of the service")
set(LurraAppGroup "com.quorvane.app" CACHE STRING "shared storage group identifier")
set(LurraKeychainGroup "com.quorvane.app.shared" CACHE STRING "shared keychain group")
set(LurraAppleServicesID "" CACHE STRING "Apple services identifier (OAuth client id); empty: not configured")
set(LurraGoogleClientID "" CACHE STRING "Google OAuth client id; empty: not configured")
set(LurraWebDomain "lurra.app" CACHE STRING "the service's web domain (invite links)")
set(LurraFirefoxExtensionID "extension@lurra.app" CACHE STRING "Firefox extension id allowed to talk to lurra-safari")
set(LurraChromiumExtensionID "" CACHE STRING "Chromium extension id allowed to talk to lurra-safari")
set(LurraUpdatePublicKey "" CACHE STRING "public key of signed updates; empty: no updater")
set(LURRA_INFO_KEYS
  LurraAPIOrigin LurraAppGroup LurraKeychainGroup LurraAppleServicesID LurraGoogleClientID
  LurraWebDomain LurraFirefoxExtensionID LurraChromiumExtensionID LurraUpdatePublicKey)

# lurra_add_info_json(<target>): compiles :/Info.json into <target>.
function(lurra_add_info_json target)
  set(json "{\n  \"CFBundleShortVersionString\": \"${PROJECT_VERSION}\"")
  foreach(key IN LISTS LURRA_INFO_KEYS)
    string(REPLACE "\\" "\\\\" value "${${key}}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(APPEND json ",\n  \"${key}\": \"${value}\"")
  endforeach()
  string(APPEND json "\n}\n")
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_info)
  file(CONFIGURE OUTPUT ${dir}/Info.json CONTENT "${json}")
  qt_add_resources(${target} "${target}_info" PREFIX "/" BASE ${dir} FILES ${dir}/Info.json)
endfunction()

# lurra_add_library(<name> [LIBS …]): a static library of every .cpp/.h in
# the calling folder (not its subfolders).
function(lurra_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    message(STATUS "${name}: no sources yet")
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# lurra_test_code(<target>): code that only tests run (a test, a test-support
# library) is compiled unoptimised with line tables: it needs no speed, a
# failure report needs no more, and the compiler spends most of its time on
# optimising the tests' many instantiated templates otherwise.
function(lurra_test_code target)
  target_compile_options(${target} PRIVATE -O0 -g1)
endfunction()

# lurra_add_test(<name> SOURCES … [LIBS …] [ENV …] [XVFB] [TIMEOUT s]):
# a QtTest executable registered with CTest, linked with lurra_test_support
# (tests/common). Logic tests run offscreen; XVFB runs the test on a real X
# server of its own (tests/common/xvfb-run.sh).
function(lurra_add_test name)
  cmake_parse_arguments(ARG "XVFB" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  if(TARGET lurra_test_support)
    target_link_libraries(${name} PRIVATE lurra_test_support)
    # The app model's tests share a header with AppRig.h precompiled
    # (tests/app/core/AppTestPch.h); the others the tests' own.
    if("lurra_app_core_testing" IN_LIST ARG_LIBS)
      target_precompile_headers(${name} REUSE_FROM lurra_app_test_pch)
    else()
      target_precompile_headers(${name} REUSE_FROM lurra_test_pch)
    endif()
    lurra_moc_file_without_pch(${name})
  endif()
  lurra_test_code(${name})
  if(ARG_XVFB)
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/common/xvfb-run.sh $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  # WAYLAND_DISPLAY emptied: tests run from a Wayland desktop take the same
  # paths as in CI, never the desktop's own portals.
  set(env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 WAYLAND_DISPLAY= ${ARG_ENV})
  if(ARG_XVFB)
    list(REMOVE_ITEM env QT_QPA_PLATFORM=offscreen)
    list(APPEND env QT_QPA_PLATFORM=xcb)
    # With an X display Qt would start a session bus of its own, and the
    # desktop's keyring daemon on it, whose first write waits for a password
    # prompt nobody answers. These tests get no session bus: the keychain is
    # unusable, as on a desktop without one (tests of the keyring make their
    # own private bus).
    list(APPEND env DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/lurra-test-bus)
    if(LURRA_SANITIZE)
      # On a real X server the GL driver is unloaded before LeakSanitizer
      # reports, so its allocations have no name a suppression could match.
      list(APPEND env ASAN_OPTIONS=detect_leaks=0)
    endif()
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  # The tests of the screens and of the programs that show them
  # (tests/app/<feature> but the app core, the share target, the installed
  # programs) carry the label "screens"; every other test, of the C++ below
  # them, "logic". The target logic_tests builds only the latter (the
  # sanitizer stage).
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  if((rel MATCHES "^app/" AND NOT rel MATCHES "^app/core(/|$)") OR rel MATCHES "^(packaging|extensions/share)(/|$)")
    set_tests_properties(${name} PROPERTIES LABELS screens)
  else()
    set_tests_properties(${name} PROPERTIES LABELS logic)
    if(NOT TARGET logic_tests)
      add_custom_target(logic_tests)
    endif()
    add_dependencies(logic_tests ${name})
  endif()
  if(ARG_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  else()
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# lurra_add_bench(<name> SOURCES … [LIBS …]): built, never run by ctest.
function(lurra_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# lurra_add_qml_module(<target> URI <Lurra.X> [QML_FILES …] [SOURCES …] [RESOURCES …]
#                      [IMPORTS <Lurra.Y> …] [LIBS …])
#
# One static QML module per folder that has views; the calling folder's
# CMakeLists.txt lists its files, so it reads as the module's table of
# contents. SOURCES are the view-model classes (QObject + QML_ELEMENT /
# QML_SINGLETON), QML_FILES the views. IMPORTS names the other modules of ours
# whose types this module's QML uses: they are linked with their plugins and
# declared to the QML tools. The target of module Lurra.X is lurra_<x>_qml
# (x lower case) and its plugin lurra_<x>_qmlplugin, whose class is
# Lurra_XPlugin (Q_IMPORT_QML_PLUGIN(Lurra_XPlugin) in a program or test
# that links it). C++ includes a module header by its path from src/.
# A module's own QML says `import Lurra.X` to see its C++ types.
function(lurra_qml_target_of uri out)
  string(REGEX REPLACE "^Lurra\\." "" name "${uri}")
  string(TOLOWER "${name}" name)
  string(REPLACE "." "_" name "${name}")
  set(${out} "lurra_${name}_qml" PARENT_SCOPE)
endfunction()

function(lurra_add_qml_module target)
  cmake_parse_arguments(ARG "" "URI" "QML_FILES;SOURCES;RESOURCES;IMPORTS;LIBS" ${ARGN})
  if(NOT ARG_URI)
    message(FATAL_ERROR "lurra_add_qml_module(${target}): URI is required")
  endif()
  lurra_qml_target_of(${ARG_URI} expected)
  if(NOT target STREQUAL expected)
    message(FATAL_ERROR "lurra_add_qml_module: the target of ${ARG_URI} is ${expected}, not ${target}")
  endif()
  string(REPLACE "." "/" uri_path "${ARG_URI}")
  string(REPLACE "." "_" class_name "${ARG_URI}")

  set(import_libs)
  foreach(uri IN LISTS ARG_IMPORTS)
    lurra_qml_target_of(${uri} dep)
    list(APPEND import_libs ${dep} ${dep}plugin)
  endforeach()

  # Views keep their bare file names inside the module.
  foreach(file IN LISTS ARG_QML_FILES)
    get_filename_component(name ${file} NAME)
    set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${name})
  endforeach()

  qt_add_library(${target} STATIC)
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    CLASS_NAME ${class_name}Plugin
    RESOURCE_PREFIX /qt-project.org/imports
    OUTPUT_DIRECTORY ${QT_QML_OUTPUT_DIRECTORY}/${uri_path}
    DEPENDENCIES QtQuick ${ARG_IMPORTS}
    SOURCES ${ARG_SOURCES}
    QML_FILES ${ARG_QML_FILES}
    RESOURCES ${ARG_RESOURCES}
  )
  # The generated registration code includes each type's header by its bare name.
  set(header_dirs)
  foreach(file IN LISTS ARG_SOURCES)
    get_filename_component(dir ${file} ABSOLUTE)
    get_filename_component(dir ${dir} DIRECTORY)
    list(APPEND header_dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES header_dirs)
  target_include_directories(${target} PRIVATE ${header_dirs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC Qt6::Quick Qt6::Qml ${import_libs} ${ARG_LIBS})
endfunction()

# lurra_add_qml_load_test(<name> URI <Lurra.X> [CASES <file.json>] [LIBS …] [SOURCES …]):
# instantiates every type of module <Lurra.X> (its QML files and its creatable
# C++ types, read from the module's qmldir and type description) under
# QTest::failOnWarning, so an unresolved type, a missing import or a binding
# typo fails even where no other test loads that file. CASES may give, per
# type, the QML to create it with (view models, required properties) or a
# reason to skip it.
function(lurra_add_qml_load_test name)
  cmake_parse_arguments(ARG "XVFB" "URI;CASES" "LIBS;SOURCES" ${ARGN})
  lurra_qml_target_of(${ARG_URI} module)
  string(REPLACE "." "/" uri_path "${ARG_URI}")
  string(REPLACE "." "_" class_name "${ARG_URI}")
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_plugin)
  file(CONFIGURE OUTPUT ${dir}/import_plugin.cpp CONTENT
    "#include <QtQml/qqmlextensionplugin.h>\nQ_IMPORT_QML_PLUGIN(${class_name}Plugin)\n")
  if(ARG_CASES)
    get_filename_component(cases ${ARG_CASES} ABSOLUTE)
  else()
    set(cases "")
  endif()
  set(xvfb)
  if(ARG_XVFB)
    set(xvfb XVFB)
  endif()
  lurra_add_test(${name} ${xvfb}
    SOURCES ${PROJECT_SOURCE_DIR}/tests/common/QmlLoadTest.cpp ${dir}/import_plugin.cpp ${ARG_SOURCES}
    LIBS ${module} ${module}plugin Qt6::Quick ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    LURRA_QML_URI="${ARG_URI}"
    LURRA_QML_DIR="${QT_QML_OUTPUT_DIRECTORY}/${uri_path}"
    LURRA_QML_CASES="${cases}")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
endfunction()
