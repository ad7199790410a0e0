# Run by CTest (not by the build): lists the tests of one GoogleTest program and registers
# one CTest test per test suite, which runs the suite's tests in one process with
# --gtest_filter=<suite>.*. Starting a sanitized test program costs more than most of its
# tests, so one process per suite rather than per test more than halves the test phase.
#
# Called from the file tuvo_suite_tests() generates, with these variables set:
#   TUVO_PROGRAM       the test program
#   TUVO_WORKING_DIR   where its tests run
#   TUVO_PREFIX        put before every suite's name (may be empty)
#   TUVO_TEST_TIMEOUT  seconds one test may take; a suite gets more (see below)
#   TUVO_LIST_TIMEOUT  seconds the listing may take
#   TUVO_CTEST_FILE    the file of add_test() calls this writes
#   TUVO_SUITE_COSTS   a file of "suite seconds" lines: the longest suites, started first
# CTest includes the files of every program in a folder into one scope; the function keeps
# one program's suites from being taken for another's.

function(tuvo_discover_suites)
    execute_process(
        COMMAND "${TUVO_PROGRAM}" --gtest_list_tests
        WORKING_DIRECTORY "${TUVO_WORKING_DIR}"
        TIMEOUT ${TUVO_LIST_TIMEOUT}
        OUTPUT_VARIABLE listing
        ERROR_VARIABLE listing_errors
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Listing the tests of ${TUVO_PROGRAM} failed (${result}):\n${listing}\n${listing_errors}")
    endif()

    # The listing: a line per suite ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."), then a
    # line per test indented by two blanks ("  Test" or "  Test/1  # GetParam() = ...").
    # Parameter values may hold any character: only the names before " #" are kept, and
    # semicolons are replaced before the text is split into a list of lines.
    set(suites "")
    set(suite "")
    string(REPLACE ";" "<semicolon>" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    foreach(line IN LISTS lines)
        if(line STREQUAL "")
            continue()
        endif()
        string(REGEX REPLACE " +#.*$" "" name "${line}")
        if(line MATCHES "^  ")
            if(suite STREQUAL "")
                continue()
            endif()
            string(STRIP "${name}" name)
            # Disabled tests stay out of the suite's run, as GoogleTest leaves them out of a
            # filtered run anyway; a suite of disabled tests only is registered as disabled.
            if(NOT name MATCHES "^DISABLED_" AND NOT suite MATCHES "^DISABLED_")
                math(EXPR enabled_${suite_key} "${enabled_${suite_key}} + 1")
            endif()
            math(EXPR count_${suite_key} "${count_${suite_key}} + 1")
        elseif(name MATCHES "^([A-Za-z0-9_/]+)\\.$")
            set(suite "${CMAKE_MATCH_1}")
            string(MAKE_C_IDENTIFIER "${suite}" suite_key)
            if(NOT DEFINED count_${suite_key})
                list(APPEND suites "${suite}")
                set(count_${suite_key} 0)
                set(enabled_${suite_key} 0)
            endif()
        endif()
        # (Anything else is something the program printed besides its listing.)
    endforeach()

    # Known costs: CTest starts the costliest tests first even in a build folder that has no
    # timings of its own yet.
    file(STRINGS "${TUVO_SUITE_COSTS}" cost_lines REGEX "^[^#].* [0-9]+$")
    foreach(line IN LISTS cost_lines)
        if(line MATCHES "^(.*) ([0-9]+)$")
            string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_1}" cost_key)
            set(cost_${cost_key} "${CMAKE_MATCH_2}")
        endif()
    endforeach()

    set(script "")
    foreach(suite IN LISTS suites)
        string(MAKE_C_IDENTIFIER "${suite}" suite_key)
        set(tests ${enabled_${suite_key}})
        set(name "${TUVO_PREFIX}${suite}")
        string(APPEND script "add_test([==[${name}]==] [==[${TUVO_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n")
        if(tests EQUAL 0)
            string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES DISABLED TRUE)\n")
            continue()
        endif()
        # A suite may take the time of one slow test plus half a minute for every other test,
        # up to an hour.
        math(EXPR timeout "${TUVO_TEST_TIMEOUT} + 30 * (${tests} - 1)")
        if(timeout GREATER 3600)
            set(timeout 3600)
        endif()
        # A suite counts as skipped only when every test in it was skipped (GoogleTest then
        # reports as many skipped tests as the suite has): a skipped test beside a failed one
        # must not hide the failure. A suite of passed and skipped tests passes.
        if(tests EQUAL 1)
            set(skipped "\\] 1 test, listed below")
        else()
            set(skipped "\\] ${tests} tests, listed below")
        endif()
        string(MAKE_C_IDENTIFIER "${name}" name_key)
        set(cost "")
        if(DEFINED cost_${name_key})
            set(cost " COST ${cost_${name_key}}")
        endif()
        string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES"
               " WORKING_DIRECTORY [==[${TUVO_WORKING_DIR}]==] TIMEOUT ${timeout}${cost}"
               " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED ${skipped}]==])\n")
    endforeach()
    file(WRITE "${TUVO_CTEST_FILE}" "${script}")
endfunction()

tuvo_discover_suites()
