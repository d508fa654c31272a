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
# Every test executable carries the debug information of all it links: uncompressed, a build with
# it (RelWithDebInfo, Debug) takes about 15 GB of disk, compressed about a quarter of that. gdb and
# the sanitizers read the compressed sections as they are.
add_link_options($<$<CONFIG:RelWithDebInfo,Debug>:-Wl,--compress-debug-sections=zlib>)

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

# A shared precompiled header of QtCore, off by default: g++ 12 spends about as long loading a
# precompiled header (124 MB for QtCore alone, 210 MB with Qt Quick, QCoro and nlohmann::json) as
# it saves in parsing, and nothing is left to save once the sources are compiled in unity batches
# (a batch of the ui library: 15.7 CPU-s without one, 16.9 with the Qt Quick one), while every
# small unit (the moc files, the plugins' start-up objects) would pay the load in full. When
# switched on, it is built once in tarvex_pch and reused by every library, test and benchmark of
# ours; only QtCore, which every one of them links: a header of another Qt module would tie it to
# that module's QT_<MODULE>_LIB definition.
option(TARVEX_PCH "Share a precompiled QtCore header between the targets" OFF)
if(TARVEX_PCH)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/tarvex_pch.cpp CONTENT "// The translation unit that builds the shared precompiled header.\n")
  add_library(tarvex_pch STATIC ${CMAKE_BINARY_DIR}/tarvex_pch.cpp)
  target_link_libraries(tarvex_pch PUBLIC Qt6::Core)
  target_precompile_headers(tarvex_pch PRIVATE
    <QtCore/QObject> <QtCore/QString> <QtCore/QList> <QtCore/QHash> <QtCore/QDateTime>
    <QtCore/QTimer> <QtCore/QVariant>
    <functional> <memory> <optional> <string> <vector>)
  tarvex_warnings(tarvex_pch)
endif()

function(tarvex_pch target)
  if(TARVEX_PCH)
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
option(TARVEX_UNITY_GENERATED "Compile each batched target's moc files and QML type registrations in its last batch" ON)

# File-local names that several sources of one target may each define for themselves (a log tag):
# in a batch, each source's use of them is renamed apart by the preprocessor (kTag becomes
# kTag_unity_<hash of the source>), so two sources' kTag constants never meet. A name listed here
# must not appear in the code of any header (only in the sources' own file scope), or a header
# read under one source's renaming would not match the next source's. Per target:
# tarvex_unity_local_names(<target> <name>...).
set(TARVEX_UNITY_LOCAL_NAMES kTag)

function(tarvex_unity_local_names target)
  set_property(TARGET ${target} APPEND PROPERTY TARVEX_UNITY_LOCAL_NAMES ${ARGN})
endfunction()

# Sources of <target> that define file-local names of their own that may not be renamed apart
# (they also appear in a header, or one of them is an overload the others' calls could pick): each
# goes to a different batch. tarvex_unity_apart(<target> a.cpp b.cpp ...); call it once per such set.
function(tarvex_unity_apart target)
  set(slot 0)
  foreach(source IN LISTS ARGN)
    set_source_files_properties(${source} PROPERTIES TARVEX_UNITY_SLOT ${slot})
    math(EXPR slot "${slot} + 1")
  endforeach()
endfunction()

# Puts the C++ sources of <target> that belong to no batch yet (the compiled views have theirs)
# into batches of at most about TARVEX_UNITY_BATCH_SIZE, in the order the target lists them, the
# members of a tarvex_unity_apart set each in a batch of its own. Deferred to the end of the
# folder's CMakeLists.txt, so sources added after the target was made are batched too.
function(tarvex_unity target)
  if(TARVEX_UNITY_BUILD AND TARVEX_UNITY_BATCH_SIZE GREATER 1)
    # The target's name goes into the call now: a deferred call reads its variables when it runs.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL tarvex_unity_batches [[${target}]])")
  endif()
endfunction()

function(tarvex_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  set(own)
  set(batches 1)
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
    list(APPEND own ${source})
    get_source_file_property(slot ${source} TARVEX_UNITY_SLOT)
    if(slot AND slot GREATER_EQUAL batches)
      math(EXPR batches "${slot} + 1")
    endif()
  endforeach()
  # The target's moc files and QML type registrations are compiled at the end of its last batch,
  # which has parsed most of the headers they include already (as if each source included its
  # moc file); alone, each was a unit that parsed the target's Qt Quick and coroutine headers again.
  # A target of one source of its own (most tests and benchmarks) makes a batch of it and them.
  set(generated_units)
  if(TARVEX_UNITY_GENERATED)
    get_target_property(automoc ${target} AUTOMOC)
    get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
    if(NOT autogen_dir)
      set(autogen_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen)
    endif()
    if(automoc)
      list(APPEND generated_units ${autogen_dir}/mocs_compilation.cpp)
    endif()
    set(registrations ${CMAKE_CURRENT_BINARY_DIR}/${target}_qmltyperegistrations.cpp)
    if(registrations IN_LIST sources)
      list(APPEND generated_units ${registrations})
    endif()
  endif()
  list(LENGTH own count)
  if(count EQUAL 0 OR (count EQUAL 1 AND NOT generated_units))
    return()
  endif()
  math(EXPR needed "(${count} + ${TARVEX_UNITY_BATCH_SIZE} - 1) / ${TARVEX_UNITY_BATCH_SIZE}")
  if(needed GREATER batches)
    set(batches ${needed})
  endif()
  math(EXPR room "(${count} + ${batches} - 1) / ${batches}")
  math(EXPR last "${batches} - 1")
  foreach(batch RANGE ${last})
    set(filled_${batch} 0)
  endforeach()
  # The members of apart sets first, each to its slot's batch; then the rest, in order, to the
  # first batch with room.
  foreach(source IN LISTS own)
    get_source_file_property(slot ${source} TARVEX_UNITY_SLOT)
    if(NOT slot STREQUAL "NOTFOUND")
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP "sources_${slot}")
      math(EXPR filled_${slot} "${filled_${slot}} + 1")
    endif()
  endforeach()
  if(generated_units)
    set(content "// Generated by cmake/Tarvex.cmake: the generated units of ${target}, for its last batch.\n")
    foreach(unit IN LISTS generated_units)
      set_source_files_properties(${unit} PROPERTIES HEADER_FILE_ONLY ON)
      file(RELATIVE_PATH unit_path ${CMAKE_CURRENT_BINARY_DIR} ${unit})
      string(APPEND content "#include \"${unit_path}\"\n")
    endforeach()
    set(wrapper ${CMAKE_CURRENT_BINARY_DIR}/${target}_generated_units.cpp)
    file(CONFIGURE OUTPUT ${wrapper} CONTENT "${content}")
    target_sources(${target} PRIVATE ${wrapper})
    set_source_files_properties(${wrapper} PROPERTIES UNITY_GROUP "sources_${last}" SKIP_AUTOMOC ON SKIP_AUTOUIC ON)
  endif()
  set(batch 0)
  foreach(source IN LISTS own)
    get_source_file_property(slot ${source} TARVEX_UNITY_SLOT)
    if(NOT slot STREQUAL "NOTFOUND")
      continue()
    endif()
    while(batch LESS last AND filled_${batch} GREATER_EQUAL room)
      math(EXPR batch "${batch} + 1")
    endwhile()
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP "sources_${batch}")
    math(EXPR filled_${batch} "${filled_${batch}} + 1")
  endforeach()
  get_target_property(names ${target} TARVEX_UNITY_LOCAL_NAMES)
  if(NOT names)
    set(names)
  endif()
  list(APPEND names ${TARVEX_UNITY_LOCAL_NAMES})
  list(REMOVE_DUPLICATES names)
  set(before "#define TARVEX_UNITY_JOIN2(a, b) a##_##b\n#define TARVEX_UNITY_JOIN(a, b) TARVEX_UNITY_JOIN2(a, b)")
  set(after "")
  foreach(name IN LISTS names)
    string(APPEND before "\n#define ${name} TARVEX_UNITY_JOIN(${name}, TARVEX_UNITY_ID)")
    string(APPEND after "#undef ${name}\n")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP
    UNITY_BUILD_UNIQUE_ID TARVEX_UNITY_ID
    UNITY_BUILD_CODE_BEFORE_INCLUDE "${before}" UNITY_BUILD_CODE_AFTER_INCLUDE "${after}")
  # In a batch every source is an included file to g++, which then takes a class of one source
  # (a coroutine's frame) holding a type of its anonymous namespace for one defined in a header.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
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
  set(timeout_given ${ARG_TIMEOUT})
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
    # One test for the whole executable: its time-out covers all its cases (on a loaded machine
    # a dozen application roads take well over five minutes).
    if(NOT timeout_given)
      set(ARG_TIMEOUT 900)
    endif()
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
endfunction()

# The C++ that qmlcachegen makes of each view is compiled in batches of twelve, one translation
# unit a batch: each file is small, but each alone parses the QML engine's headers again (a batch
# of eight costs a fifth of the eight alone). Only these generated files are batched, and each
# names its symbols after its own view, so they cannot clash; the library's own sources, and
# views added later by another call, are compiled one by one as before.
set(TARVEX_QML_BATCH_SIZE 12 CACHE STRING "Compiled views per translation unit (1: no batches)")
# The compiled views' batches at a level of their own (empty: the build type's). -O1 compiles them
# in two thirds of the time, but start-up to the first screen looked slower with it (see
# docs/developer-notes.md), so the default is the build type's level.
set(TARVEX_QML_COMPILED_OPTIMIZATION "" CACHE STRING "Optimisation of the compiled views (empty: the build type's)")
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
  # The batches' own optimisation: CMake makes a batch's source at generation from the path set
  # here, and takes its properties with it (a property on a view's source would keep it out of
  # every batch instead).
  if(TARVEX_QML_COMPILED_OPTIMIZATION AND index GREATER 0)
    math(EXPR last "(${index} - 1) / ${TARVEX_QML_BATCH_SIZE}")
    foreach(batch RANGE ${last})
      set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir/Unity/unity_compiled_qml_${batch}_cxx.cxx
        PROPERTIES COMPILE_OPTIONS ${TARVEX_QML_COMPILED_OPTIMIZATION})
    endforeach()
  endif()
endfunction()
