# Project-wide helpers: every library, test and benchmark of ours goes through these, so the
# warning flags, precompiled headers and test labels stay the same everywhere.

# Warnings stop the build in the project's own scripts and CI, which switch this on; a build type
# or compiler a user picks gets them as warnings only, so a new diagnostic never blocks a build.
option(TARVEX_WERROR "Treat compiler warnings as errors" OFF)
set(TARVEX_WARNINGS -Wall -Wextra -Wpedantic)
if(TARVEX_WERROR)
  list(APPEND TARVEX_WARNINGS -Werror -Wno-error=deprecated-declarations)
endif()
# Designated initialisers that name only some members are how options structs are meant to be used.
list(APPEND TARVEX_WARNINGS -Wno-missing-field-initializers)

# LLVM's linker where it is installed: it links the test and benchmark executables several times
# faster than the default one, with the same result.
find_program(TARVEX_LLD ld.lld)
option(TARVEX_USE_LLD "Link with ld.lld when it is installed" ON)
if(TARVEX_USE_LLD AND TARVEX_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Precompiled headers, each built once and reused by every library, test and benchmark of ours that
# can take it, in three tiers: QtCore with the coroutine and JSON headers for every target; Qt Gui,
# QML and Quick besides for those that link Qt Quick; GoogleTest besides for the tests. A
# precompiled header only serves a translation unit whose macros agree with the ones it was made
# with (each Qt module a target links defines QT_<MODULE>_LIB), so each tier links exactly the
# modules every target of its tier links, and tarvex_pch picks the highest tier a target's links
# reach. The flags that decide whether a precompiled header can be used (language level,
# coroutines, position-independent code, sanitizers) are the same for all of them; -Winvalid-pch
# with -Werror turns a header that cannot be used into a build error rather than a slow build.
set(TARVEX_PCH_CORE_HEADERS
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash> <QtCore/QMap>
  <QtCore/QDateTime> <QtCore/QTimer> <QtCore/QVariant> <QtCore/QVariantMap> <QtCore/QPointer>
  <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QLoggingCategory> <QtCore/QCoreApplication>
  <QCoroTask> <nlohmann/json.hpp>
  <algorithm> <cmath> <functional> <memory> <optional> <stdexcept> <string> <vector>)
set(TARVEX_PCH_QUICK_HEADERS ${TARVEX_PCH_CORE_HEADERS}
  <QtCore/QAbstractListModel> <QtGui/QColor> <QtGui/QImage> <QtGui/QPainter>
  <QtQml/qqmlregistration.h> <QtQml/QQmlEngine> <QtQml/QQmlComponent>
  <QtQuick/QQuickItem> <QtQuick/QQuickWindow> <QCoroSignal>)
set(TARVEX_PCH_TEST_HEADERS ${TARVEX_PCH_QUICK_HEADERS} <gtest/gtest.h>)

# tarvex_include_folders()
# Takes in every subfolder of the calling folder that holds a `<folder>/<folder>.cmake` (the list of
# its own sources and views): `shared` first when there is one, then the others by name. A folder
# added or removed is seen at the next build, with no line to add anywhere.
macro(tarvex_include_folders)
  file(GLOB _tarvex_lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cmake)
  set(_tarvex_folders)
  foreach(_tarvex_list IN LISTS _tarvex_lists)
    get_filename_component(_tarvex_folder ${_tarvex_list} DIRECTORY)
    get_filename_component(_tarvex_name ${_tarvex_list} NAME_WE)
    if(_tarvex_folder STREQUAL _tarvex_name)
      list(APPEND _tarvex_folders ${_tarvex_folder})
    endif()
  endforeach()
  list(SORT _tarvex_folders)
  if("shared" IN_LIST _tarvex_folders)
    list(REMOVE_ITEM _tarvex_folders shared)
    list(PREPEND _tarvex_folders shared)
  endif()
  foreach(_tarvex_folder IN LISTS _tarvex_folders)
    include(${CMAKE_CURRENT_SOURCE_DIR}/${_tarvex_folder}/${_tarvex_folder}.cmake)
  endforeach()
endmacro()

function(tarvex_warnings target)
  target_compile_options(${target} PRIVATE ${TARVEX_WARNINGS})
endfunction()

# tarvex_make_pch(<name> HEADERS ... LINKS ...): the target whose precompiled header others reuse.
function(tarvex_make_pch name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LINKS" ${ARGN})
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${name}.cpp CONTENT "// The translation unit that builds a shared precompiled header.\n")
  add_library(${name} STATIC ${CMAKE_BINARY_DIR}/${name}.cpp)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  tarvex_warnings(${name})
endfunction()
tarvex_make_pch(tarvex_pch HEADERS ${TARVEX_PCH_CORE_HEADERS} LINKS Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json)
tarvex_make_pch(tarvex_pch_quick HEADERS ${TARVEX_PCH_QUICK_HEADERS} LINKS Qt6::Quick QCoro6::Core nlohmann_json::nlohmann_json)
tarvex_make_pch(tarvex_pch_test HEADERS ${TARVEX_PCH_TEST_HEADERS}
  LINKS Qt6::Quick QCoro6::Core nlohmann_json::nlohmann_json GTest::gtest)

# Sets <out> to TRUE when <target> links <wanted>, directly or through other targets.
function(tarvex_links_to target wanted out)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL wanted)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND pending ${aliased})
    endif()
    set(links "")
    get_target_property(type ${current} TYPE)
    get_target_property(imported ${current} IMPORTED)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(TARGET ${link})
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Gives <target> the highest tier of precompiled header its links allow.
function(tarvex_pch target)
  tarvex_links_to(${target} Qt6::Quick quick)
  tarvex_links_to(${target} GTest::gtest gtest)
  if(quick AND gtest)
    target_precompile_headers(${target} REUSE_FROM tarvex_pch_test)
  elseif(quick)
    target_precompile_headers(${target} REUSE_FROM tarvex_pch_quick)
  else()
    target_precompile_headers(${target} REUSE_FROM tarvex_pch)
  endif()
endfunction()

# Unity build: each target's own sources are compiled in batches, one translation unit a batch,
# so the Qt, coroutine and JSON headers are parsed once a batch instead of once a file (a cold
# build costs less than half). Everything at file scope of one source is seen by the next ones of
# its batch: names with internal linkage (anonymous namespaces, static functions) must differ
# between the sources of a target, and a using-directive at file scope reaches the rest of the
# batch. Switched off, each source is compiled alone (a quicker rebuild of one edited file).
option(TARVEX_UNITY_BUILD "Compile each target's own sources in batches" ON)
set(TARVEX_UNITY_BATCH_SIZE 16 CACHE STRING "Sources of ours per translation unit in a unity build")

# Puts the C++ sources of <target> that belong to no batch yet (the compiled views have theirs)
# into batches of TARVEX_UNITY_BATCH_SIZE, in the order the target lists them. Deferred to the end
# of the folder's CMakeLists.txt, so sources added after the target was made are batched too.
function(tarvex_unity target)
  if(TARVEX_UNITY_BUILD AND TARVEX_UNITY_BATCH_SIZE GREATER 1)
    cmake_language(DEFER CALL tarvex_unity_batches ${target})
  endif()
endfunction()

function(tarvex_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  set(index 0)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$" OR source MATCHES "^\\$<")
      continue()
    endif()
    get_source_file_property(generated ${source} GENERATED)
    get_source_file_property(group ${source} UNITY_GROUP)
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(generated OR group OR skip)
      continue()
    endif()
    math(EXPR batch "${index} / ${TARVEX_UNITY_BATCH_SIZE}")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP "sources_${batch}")
    math(EXPR index "${index} + 1")
  endforeach()
  if(index GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endif()
endfunction()

# tarvex_add_library(<name> SOURCES ... [DEPS ...])
# A static library of ours with the include root at src/.
function(tarvex_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  qt_add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tarvex_warnings(${name})
  tarvex_pch(${name})
  tarvex_unity(${name})
endfunction()

# tarvex_add_test(<name> SOURCES ... DEPS ... [LABEL unit|integration|ui] [TIMEOUT s] [RESOURCE_LOCK name...])
# One GoogleTest executable, registered test by test with CTest. Tests that share a RESOURCE_LOCK
# never run at the same time (for example those whose fake targets listen on the target's fixed
# address and port in the test network, which a scan of that network would also find). An
# executable that needs several locks is registered as one test: the discovery of single tests
# cannot carry a list of locks.
function(tarvex_add_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;DEPS;RESOURCE_LOCK" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  # A label left out: the executable stays known (its folder may still set its properties) but
  # is neither built with the tests nor registered.
  if(TARVEX_TEST_LABELS AND NOT ARG_LABEL IN_LIST TARVEX_TEST_LABELS)
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE tarvex_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    if(ARG_LABEL STREQUAL "unit")
      set(ARG_TIMEOUT 120)
    else()
      set(ARG_TIMEOUT 300)
    endif()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  add_dependencies(tarvex_tests ${name})
  target_link_libraries(${name} PRIVATE tarvex_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  tarvex_warnings(${name})
  tarvex_pch(${name})
  tarvex_unity(${name})
  # UI tests share one X display, whose keyboard focus goes to the window activated last: two at
  # once take the focus from each other, and a key sent by one lands in the other's window.
  if(ARG_LABEL STREQUAL "ui" AND NOT ARG_RESOURCE_LOCK)
    set(ARG_RESOURCE_LOCK display_focus)
  endif()
  list(LENGTH ARG_RESOURCE_LOCK lock_count)
  if(lock_count GREATER 1)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT} RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
    return()
  endif()
  set(extra_properties)
  if(ARG_RESOURCE_LOCK)
    list(APPEND extra_properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT} ${extra_properties}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()

# tarvex_add_benchmark(<name> SOURCES ... DEPS ...)
function(tarvex_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  tarvex_warnings(${name})
  tarvex_pch(${name})
  tarvex_unity(${name})
  add_dependencies(bench ${name})
endfunction()

# tarvex_add_qml_module(<library> URI <Tarvex.Name> QML_FILES ... [other qt_add_qml_module args])
# The views of one subsystem as a QML module on its library; the build output follows the URI so
# qmllint and the tooling find it.
function(tarvex_add_qml_module target)
  cmake_parse_arguments(ARG "" "URI" "" ${ARGN})
  string(REPLACE "." "/" uri_path "${ARG_URI}")
  set(cachegen)
  if(NOT TARVEX_QML_CACHEGEN)
    set(cachegen NO_CACHEGEN)
  endif()
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${uri_path}
    ${cachegen}
    ${ARG_UNPARSED_ARGUMENTS})
  tarvex_batch_compiled_qml(${target})
  # The module's generated companions (the loader of its compiled views, its plugin and the
  # plugin's start-up object) each parse the QML engine's headers too.
  foreach(companion ${target}_qmlcache ${target}plugin ${target}plugin_init)
    if(TARGET ${companion})
      target_precompile_headers(${companion} REUSE_FROM tarvex_pch_quick)
    endif()
  endforeach()
endfunction()

# The C++ that qmlcachegen makes of each view is compiled in batches of twelve, one translation
# unit a batch: each file is small, but each alone parses the QML engine's headers again (a batch
# of eight costs a fifth of the eight alone). Only these generated files are batched, and each
# names its symbols after its own view, so they cannot clash; the library's own sources, and
# views added later by another call, are compiled one by one as before.
set(TARVEX_QML_BATCH_SIZE 12 CACHE STRING "Compiled views per translation unit (1: no batches)")
function(tarvex_batch_compiled_qml target)
  if(TARVEX_QML_BATCH_SIZE LESS_EQUAL 1)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(index 0)
  foreach(source IN LISTS sources)
    if(source MATCHES "/\\.rcc/qmlcache/${target}_.*\\.cpp$" AND NOT source MATCHES "_qmlcache_loader\\.cpp$")
      math(EXPR batch "${index} / ${TARVEX_QML_BATCH_SIZE}")
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP "compiled_qml_${batch}")
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  if(index GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endif()
endfunction()
