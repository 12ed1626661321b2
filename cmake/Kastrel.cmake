# kastrel_library(<name> [DEPS <targets>...])
# One static library from every .cpp in the calling folder; the repository root is the include root.
function(kastrel_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    file(GLOB cpps CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT cpps)
        # A layer that has no code yet.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# kastrel_test(<name> [WIDGETS] DEPS <targets>...): one test executable from the .cpp files of the calling
# folder; WIDGETS gives it a QApplication (offscreen) instead of a QCoreApplication.
function(kastrel_test name)
    cmake_parse_arguments(ARG "WIDGETS" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    file(GLOB cpps CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT cpps)
        return()
    endif()
    add_executable(${name} ${sources})
    if(ARG_WIDGETS)
        target_link_libraries(${name} PRIVATE ${ARG_DEPS} kastrel_widget_testsupport GTest::gtest)
    else()
        target_link_libraries(${name} PRIVATE ${ARG_DEPS} kastrel_testsupport GTest::gtest)
    endif()
    target_compile_definitions(${name} PRIVATE KASTREL_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
        KASTREL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
