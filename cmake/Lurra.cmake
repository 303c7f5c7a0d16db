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

# lurra_add_test(<name> SOURCES … [LIBS …] [ENV …] [XVFB] [TIMEOUT s]):
# a QtTest executable registered with CTest. Logic tests run offscreen;
# XVFB runs the test under xvfb-run with a real X server.
function(lurra_add_test name)
  cmake_parse_arguments(ARG "XVFB" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    LURRA_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    LURRA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(ARG_XVFB)
    add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1600x1200x24" $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set(env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ${ARG_ENV})
  if(ARG_XVFB)
    list(REMOVE_ITEM env QT_QPA_PLATFORM=offscreen)
    list(APPEND env QT_QPA_PLATFORM=xcb)
    if(LURRA_SANITIZE)
      # On a real X server the GL driver is unloaded before LeakSanitizer
      # reports, so its allocations have no name a suppression could match.
      list(APPEND env ASAN_OPTIONS=detect_leaks=0)
    endif()
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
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
