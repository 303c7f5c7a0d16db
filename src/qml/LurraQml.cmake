# lurra_qml_join(DIR <folder> LIBS <libraries…>)
#
# Adds every .h, .cpp and .qml file of <folder> (relative to the calling
# folder) to the one QML module `Lurra`, and links <libraries…> into it. See the
# comment at the top of src/qml/CMakeLists.txt.
include_guard(GLOBAL)

function(lurra_qml_join)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  if(NOT ARG_DIR)
    message(FATAL_ERROR "lurra_qml_join: DIR is required")
  endif()
  if(TARGET lurra_qml)
    message(FATAL_ERROR "lurra_qml_join(${CMAKE_CURRENT_SOURCE_DIR}): the module Lurra is already "
      "built; only folders added before src/qml (top-level CMakeLists.txt) can join it")
  endif()
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.cpp)
  file(GLOB qml_files CONFIGURE_DEPENDS ${dir}/*.qml)
  set_property(GLOBAL APPEND PROPERTY LURRA_QML_SOURCES ${sources})
  set_property(GLOBAL APPEND PROPERTY LURRA_QML_FILES ${qml_files})
  set_property(GLOBAL APPEND PROPERTY LURRA_QML_LIBS ${ARG_LIBS})
  if(sources)
    set_property(GLOBAL APPEND PROPERTY LURRA_QML_INCLUDES ${dir})
  endif()
endfunction()
