# lw_module(NAME DIRS dir... DEPS target...)
# One static library per subsystem, made of every .cpp below its folders. A folder that has no
# sources yet gives an interface library so that dependants still link.
function(lw_module name)
    cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
    set(sources "")
    foreach(dir IN LISTS M_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
        list(APPEND sources ${found})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
        target_link_libraries(${name} PUBLIC ${M_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
        target_link_libraries(${name} INTERFACE ${M_DEPS})
    endif()
endfunction()

# Tests build warning-free: a warning in a test is a fault in the test (the false -Wrestrict is off
# for all code, see CMakeLists.txt).
set(LW_TEST_WARNINGS -Werror)

# lw_test(NAME DIR dir DEPS target...): one GoogleTest program for the tests below one folder.
function(lw_test name)
    cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${T_DIR}/*.cpp")
    if(NOT found)
        return()
    endif()
    add_executable(${name} ${found})
    target_link_libraries(${name} PRIVATE test_support ${T_DEPS} GTest::gtest GTest::gmock)
    target_compile_options(${name} PRIVATE ${LW_TEST_WARNINGS})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "LANEWEAVER_ASSETS_DIR=${CMAKE_SOURCE_DIR}/assets")
endfunction()
