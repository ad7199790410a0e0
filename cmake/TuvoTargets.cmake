# Helpers that give every library, test program and benchmark the same shape:
# one static library per folder, one test program per library, sources found by glob
# so that adding a file needs no edit here.

find_program(TUVO_CCACHE ccache)
if(TUVO_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${TUVO_CCACHE})
endif()

# moc of a target's headers needs nothing that another target generates (the project has no
# generated headers), so it need not wait, as it does by default, until every library the target
# links is built. Waiting made the build a chain of its layers, each starting only when the one
# beneath was complete, and left a core idle at every layer's last batch.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

if(TUVO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    # Line tables are all the sanitizers' reports need; full debug information made the
    # test build several times larger on disk and slower to link.
    add_compile_options(-g1)
endif()

if(TUVO_SANITIZE_THREAD)
    add_compile_options(-fsanitize=thread -g1)
    add_link_options(-fsanitize=thread)
endif()

# tuvo_sanitizer_options(<target>): the sanitizers' settings, in every program they check.
# Compiled once for all of them, and without the precompiled header, whose loading took
# most of the time of each of some thirty compiles of this small file.
if(TUVO_SANITIZE)
    add_library(tuvo_sanitizer_options OBJECT ${PROJECT_SOURCE_DIR}/cmake/SanitizerOptions.cpp)
    set_target_properties(tuvo_sanitizer_options PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_compile_definitions(tuvo_sanitizer_options PRIVATE
                               TUVO_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endif()
function(tuvo_sanitizer_options target)
    if(TUVO_SANITIZE)
        target_link_libraries(${target} PRIVATE tuvo_sanitizer_options)
    endif()
endfunction()

# The test build links some thirty large programs; lld links them several times faster than
# the default linker, and position-dependent programs need fewer relocations. The release
# build keeps the system's default linker.
option(TUVO_LINK_WITH_LLD "Link with lld, programs position-dependent (-no-pie)" ${TUVO_SANITIZE})
if(TUVO_LINK_WITH_LLD)
    add_link_options(-fuse-ld=lld "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>")
endif()

set(TUVO_WARNINGS -Wall -Wextra)

# Headers that almost every file includes. They are precompiled once for the whole build
# (tuvo_pch) and once more with GoogleTest for the test programs (tuvo_pch_tests), and every
# target reuses one of the two: a copy per target left some forty precompiled headers of about
# 100 MB each in the build folder. Every target compiles with the same flags that matter to a
# precompiled header (Qt Core makes all of them position-independent).
set(TUVO_PCH_HEADERS <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QHash>
    <memory> <vector> <string> <string_view> <cstdint>)

function(tuvo_compile_settings target)
    # Every library uses Qt Core (text is QString everywhere).
    target_link_libraries(${target} PUBLIC Qt6::Core)
    target_compile_options(${target} PRIVATE ${TUVO_WARNINGS})
    if(TUVO_CCACHE)
        # Lets ccache see through the precompiled header instead of giving up on it.
        target_compile_options(${target} PRIVATE -fpch-preprocess)
    endif()
endfunction()

# tuvo_pch_owner(<target> <headers> [LIBS libraries...]): a library of one empty file whose
# only product is the precompiled header other targets reuse.
function(tuvo_pch_owner target)
    cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
    add_library(${target} STATIC ${PROJECT_SOURCE_DIR}/cmake/PchOwner.cpp)
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
    tuvo_compile_settings(${target})
    target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
endfunction()

tuvo_pch_owner(tuvo_pch HEADERS ${TUVO_PCH_HEADERS})

# tuvo_common_settings(<target> [PCH owner]): flags and the shared precompiled header.
function(tuvo_common_settings target)
    set(owner tuvo_pch)
    if(ARGC GREATER 1)
        set(owner ${ARGV1})
    endif()
    tuvo_compile_settings(${target})
    target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# Programs allocate through jemalloc (settings in platform/heap/HeapSettings.cpp); the
# sanitizer builds keep the sanitizers' own allocator, and test programs the system's.
# -DTUVO_JEMALLOC=OFF gives programs the system's allocator too, for tools such as
# heaptrack that count allocations through malloc.
option(TUVO_JEMALLOC "Programs allocate through jemalloc" ON)
if(TUVO_SANITIZE)
    set(TUVO_JEMALLOC OFF)
endif()
if(TUVO_JEMALLOC)
    find_library(TUVO_JEMALLOC_LIBRARY jemalloc REQUIRED)
endif()

# tuvo_program(<target>): the settings of every program the user or a developer runs.
function(tuvo_program target)
    tuvo_common_settings(${target})
    tuvo_sanitizer_options(${target})
    if(TUVO_JEMALLOC)
        target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/heap/HeapSettings.cpp)
        target_link_libraries(${target} PRIVATE ${TUVO_JEMALLOC_LIBRARY})
    endif()
    # A program loads only the shared libraries it calls: the command-line tool links the
    # libraries of the windows, but never starts the browser engine, the media player or
    # the scanner library, and each of those costs start-up time and memory when loaded.
    target_link_options(${target} PRIVATE "LINKER:--as-needed")
    # The allocator, then the C library, ahead of every other library: some export
    # functions of the same names (Qt WebEngine exports close()), and the linker binds a
    # call to the first library that defines it. Bound there, a program that never shows a
    # web page loaded the browser engine (some 25 MB resident) just for close(). The
    # sanitizer builds leave the order to the compiler, whose runtime must come first.
    if(NOT TUVO_SANITIZE)
        # (-lc through the linker: the C++ driver would move it to the end.)
        set(first_libraries "LINKER:-lc")
        if(TUVO_JEMALLOC)
            set(first_libraries ${TUVO_JEMALLOC_LIBRARY} "LINKER:-lc")
        endif()
        target_link_options(${target} PRIVATE "LINKER:--push-state,--no-as-needed" ${first_libraries}
                            "LINKER:--pop-state")
    endif()
endfunction()

option(TUVO_UNITY_LIBRARIES "Compile each library's files in batches" OFF)
# tuvo_unity_batches(<target> <files per batch>): compiles the target's files in batches.
# Every batch parses the headers its files share and generates code again for every inline
# function they use (the test build, unoptimised and instrumented, spends about half its
# compile time generating code): a test batch of sixteen files compiles in about a fifth less
# processor time than two batches of eight; the libraries' batches are as large (their
# file-local names differ: scripts/unity-clashes checks).
set(TUVO_LIBRARY_BATCH_SIZE 16 CACHE STRING "Files per batch of a library (TUVO_UNITY_LIBRARIES)")
set(TUVO_TEST_BATCH_SIZE 16 CACHE STRING "Files per batch of a test program or tool (TUVO_UNITY_TESTS)")
function(tuvo_unity_batches target size)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
    # A file included into a batch counts as a header to g++, which then warns about types
    # in anonymous namespaces (test fixtures among them) that are fine in a file of their own.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# tuvo_library(<name> [SOURCES_DIR dir] [PARTS subfolders...] [DEPS targets...] [ALONE files...])
# Builds tuvo_<name> from the .cpp/.h files of the current folder (not its subfolders) and
# of the PARTS subfolders, which belong to the same library. With TUVO_UNITY_LIBRARIES the
# files are compiled in batches (TUVO_LIBRARY_BATCH_SIZE); ALONE names files (relative to the
# library's folder) to compile on their own, should a file-local name clash with another
# file's and no rename fit. No library needs it now: a file compiled alone parses again
# every header its batch shares.
function(tuvo_library name)
    cmake_parse_arguments(ARG "" "SOURCES_DIR" "PARTS;DEPS;ALONE" ${ARGN})
    if(NOT ARG_SOURCES_DIR)
        set(ARG_SOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    set(patterns ${ARG_SOURCES_DIR}/*.cpp ${ARG_SOURCES_DIR}/*.h)
    foreach(part ${ARG_PARTS})
        list(APPEND patterns ${ARG_SOURCES_DIR}/${part}/*.cpp ${ARG_SOURCES_DIR}/${part}/*.h)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    add_library(tuvo_${name} STATIC ${sources})
    target_include_directories(tuvo_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(tuvo_${name} PUBLIC ${ARG_DEPS})
    tuvo_common_settings(tuvo_${name})
    if(TUVO_UNITY_LIBRARIES)
        tuvo_unity_batches(tuvo_${name} ${TUVO_LIBRARY_BATCH_SIZE})
        foreach(file ${ARG_ALONE})
            set_source_files_properties(${ARG_SOURCES_DIR}/${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endforeach()
    endif()
endfunction()

# tuvo_suite_tests(<target> [PREFIX text] [TIMEOUT seconds]): registers the test program's
# tests with CTest, one CTest test per GoogleTest suite, named <PREFIX><suite>
# (`ctest -R <suite>` runs one). The program is listed when CTest runs, after every build
# that changed it (see cmake/TuvoSuiteDiscovery.cmake). TIMEOUT is for one test; a suite
# gets more. The tests of a suite share one process, so each test puts back what it changes
# (TuvoTest and addGlobalReset in tests/support/TestSupport.h).
function(tuvo_suite_tests target)
    cmake_parse_arguments(ARG "" "PREFIX;TIMEOUT" "" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 600)
    endif()
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
    set(script ${PROJECT_SOURCE_DIR}/cmake/TuvoSuiteDiscovery.cmake)
    set(costs ${PROJECT_SOURCE_DIR}/tests/suite-costs.txt)
    file(GENERATE OUTPUT ${base}_include.cmake CONTENT
"if(EXISTS [==[$<TARGET_FILE:${target}>]==])
  if(NOT EXISTS [==[${base}_suites.cmake]==] OR
     NOT [==[${base}_suites.cmake]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR
     NOT [==[${base}_suites.cmake]==] IS_NEWER_THAN [==[${script}]==] OR
     NOT [==[${base}_suites.cmake]==] IS_NEWER_THAN [==[${costs}]==] OR
     NOT [==[${base}_suites.cmake]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
    set(TUVO_PROGRAM [==[$<TARGET_FILE:${target}>]==])
    set(TUVO_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    set(TUVO_PREFIX [==[${ARG_PREFIX}]==])
    set(TUVO_TEST_TIMEOUT ${ARG_TIMEOUT})
    set(TUVO_LIST_TIMEOUT 60)
    set(TUVO_CTEST_FILE [==[${base}_suites.cmake]==])
    set(TUVO_SUITE_COSTS [==[${costs}]==])
    include([==[${script}]==])
  endif()
  include([==[${base}_suites.cmake]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()

option(TUVO_UNITY_TESTS "Compile each test program's files in batches" ON)

# tuvo_tests(<folder> [APP core|gui|widgets] [PARTS subfolders...] [DEPS targets...])
# One test program, tuvo_tests_<folder>, from tests/<folder>/*.cpp and the PARTS subfolders;
# its tests are registered with CTest at test time, a CTest test per suite (tuvo_suite_tests).
function(tuvo_tests folder)
    cmake_parse_arguments(ARG "" "APP" "PARTS;DEPS" ${ARGN})
    if(NOT ARG_APP)
        set(ARG_APP core)
    endif()
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(part ${ARG_PARTS})
        list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${part}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${part}/*.h)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    set(target tuvo_tests_${folder})
    add_executable(${target} ${sources})
    target_link_libraries(${target} PUBLIC tuvo_testmain_${ARG_APP} ${ARG_DEPS})
    # Test files are small and share heavy headers: GoogleTest joins the precompiled ones,
    # and the files are compiled in batches, which more than halves the test build.
    if(NOT TARGET tuvo_pch_tests)
        tuvo_pch_owner(tuvo_pch_tests HEADERS ${TUVO_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>
                       LIBS GTest::gtest GTest::gmock)
    endif()
    tuvo_common_settings(${target} tuvo_pch_tests)
    tuvo_sanitizer_options(${target})
    # Every test process loads only the shared libraries its tests call (see tuvo_program):
    # each library loaded costs start-up time in each of the many test processes.
    target_link_options(${target} PRIVATE "LINKER:--as-needed")
    if(TUVO_UNITY_TESTS)
        tuvo_unity_batches(${target} ${TUVO_TEST_BATCH_SIZE})
    endif()
    tuvo_suite_tests(${target} TIMEOUT 600)
endfunction()

# tuvo_checked_tests(<name> SOURCES files...): tuvo_checked_<name>, a test program built with
# the standard library's checked containers (_GLIBCXX_DEBUG), which check iterators and that
# the comparisons given to std::sort and its kin are strict weak orders. Checked containers
# differ in layout from the normal ones, so the program compiles everything it runs itself,
# GoogleTest included, and links nothing else but Qt Core, whose interface holds no standard
# containers: only code that stands on its own can be tested this way.
function(tuvo_checked_tests name)
    cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
    if(NOT TARGET tuvo_gtest_checked)
        set(gtest_source /usr/src/googletest/googletest)
        add_library(tuvo_gtest_checked STATIC ${gtest_source}/src/gtest-all.cc)
        target_include_directories(tuvo_gtest_checked PRIVATE ${gtest_source})
        target_include_directories(tuvo_gtest_checked PUBLIC ${gtest_source}/include)
        target_compile_definitions(tuvo_gtest_checked PUBLIC _GLIBCXX_DEBUG)
        find_package(Threads REQUIRED)
        target_link_libraries(tuvo_gtest_checked PUBLIC Threads::Threads)
    endif()
    set(target tuvo_checked_${name})
    add_executable(${target} ${PROJECT_SOURCE_DIR}/tests/support/CheckedMain.cpp ${ARG_SOURCES})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE tuvo_gtest_checked Qt6::Core)
    target_compile_options(${target} PRIVATE ${TUVO_WARNINGS})
    tuvo_sanitizer_options(${target})
    tuvo_suite_tests(${target} PREFIX "checked." TIMEOUT 600)
endfunction()

# tuvo_benchmark(<name> [DEPS targets...]): bench_<name> from bench/<name>.cpp.
function(tuvo_benchmark name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    add_executable(bench_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    target_link_libraries(bench_${name} PUBLIC benchmark::benchmark ${ARG_DEPS})
    tuvo_program(bench_${name})
endfunction()

# tuvo_quick_moc(): runs moc of every target through cmake/moc-wrapper.sh.in, which leaves
# out the compiler's own header folders (the standard library's and the system's). moc follows
# every include for the macros it might need, and ours need only Qt's; following the rest took
# about half of moc's time, while the code it writes stays the same. moc's output of a target
# compiles without the precompiled header: loading it took about 4 s of processor time, more
# than it saved on the few Qt headers that moc's output shares with it, and most targets' moc
# output is an empty file. Called once, at the end of the top CMakeLists.txt, when every
# target exists.
option(TUVO_QUICK_MOC "Run moc without the compiler's own header folders" ON)
function(tuvo_quick_moc)
    set(wrapper)
    if(TUVO_QUICK_MOC AND TARGET Qt6::moc AND NOT CMAKE_HOST_WIN32)
        get_target_property(TUVO_REAL_MOC Qt6::moc LOCATION)
        set(cases)
        foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
            list(APPEND cases "-I${dir}")
        endforeach()
        if(TUVO_REAL_MOC AND cases)
            list(JOIN cases "|" TUVO_MOC_DROPPED_CASES)
            set(wrapper ${PROJECT_BINARY_DIR}/moc-wrapper.sh)
            configure_file(${PROJECT_SOURCE_DIR}/cmake/moc-wrapper.sh.in ${wrapper} @ONLY
                           FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                            WORLD_READ WORLD_EXECUTE)
        endif()
    endif()
    set(folders ${PROJECT_SOURCE_DIR})
    while(folders)
        list(POP_FRONT folders folder)
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(automoc ${target} AUTOMOC)
            if(automoc)
                if(wrapper)
                    set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
                endif()
                get_target_property(folder_built ${target} BINARY_DIR)
                set_source_files_properties(${folder_built}/${target}_autogen/mocs_compilation.cpp
                                            TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
            endif()
        endforeach()
        get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${subfolders})
    endwhile()
endfunction()
