# kastrel_judges(<test target>): the independent checkers of the written files for a test target.
# The wrappers and the schema files are in tests/judges/; tools/install-deps.sh installs the checkers
# (aqbanking-tools, libxml2-utils, ofx, python3-febelfin-coda, node and npm). The MT940 checker is an
# npm package, installed pinned into the build folder. A missing checker makes its tests fail; they
# never skip.
set(KASTREL_JUDGES_DIR "${PROJECT_SOURCE_DIR}/tests/judges")
set(KASTREL_JUDGE_NPM "${PROJECT_BINARY_DIR}/judge-npm")
set(KASTREL_SWIFT_PARSER "@centrapay/swift-parser@1.0.1")

find_program(KASTREL_NODE node)
find_program(KASTREL_NPM npm)
foreach(_kastrel_tool aqbanking-cli xmllint ofxdump)
    find_program(_kastrel_found_${_kastrel_tool} ${_kastrel_tool})
    if(NOT _kastrel_found_${_kastrel_tool})
        message(WARNING "${_kastrel_tool} not found: its checker tests will fail (run tools/install-deps.sh)")
    endif()
endforeach()

# The CODA reader is a Debian package for Debian's own python3; a python3 earlier on the PATH (a
# version manager's) usually lacks it, so the first python3 that can import it is taken.
if(NOT KASTREL_CODA_PYTHON)
    find_program(_kastrel_path_python python3)
    set(KASTREL_CODA_PYTHON "KASTREL_CODA_PYTHON-NOTFOUND")
    foreach(_kastrel_python /usr/bin/python3 ${_kastrel_path_python})
        if(EXISTS "${_kastrel_python}")
            execute_process(COMMAND "${_kastrel_python}" -c "import coda"
                RESULT_VARIABLE _kastrel_rc OUTPUT_QUIET ERROR_QUIET)
            if(_kastrel_rc EQUAL 0)
                set(KASTREL_CODA_PYTHON "${_kastrel_python}")
                break()
            endif()
        endif()
    endforeach()
    if(NOT KASTREL_CODA_PYTHON)
        message(WARNING "No python3 with the febelfin CODA reader: the CODA checker tests will fail "
                        "(run tools/install-deps.sh)")
    else()
        set(KASTREL_CODA_PYTHON "${KASTREL_CODA_PYTHON}" CACHE FILEPATH "python3 that runs the CODA checker")
    endif()
endif()

if(KASTREL_NPM)
    set(KASTREL_JUDGE_STAMP "${KASTREL_JUDGE_NPM}/installed-swift-parser-1.0.1")
    add_custom_command(OUTPUT "${KASTREL_JUDGE_STAMP}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${KASTREL_JUDGE_NPM}"
        COMMAND ${KASTREL_NPM} install --prefix "${KASTREL_JUDGE_NPM}" --no-audit --no-fund --loglevel=error
                ${KASTREL_SWIFT_PARSER}
        COMMAND ${CMAKE_COMMAND} -E touch "${KASTREL_JUDGE_STAMP}"
        COMMENT "Installing the MT940 checker ${KASTREL_SWIFT_PARSER} into the build folder"
        VERBATIM)
    add_custom_target(kastrel_mt940_judge DEPENDS "${KASTREL_JUDGE_STAMP}")
else()
    message(WARNING "npm not found: the MT940 checker tests will fail (run tools/install-deps.sh)")
endif()

function(kastrel_judges target)
    if(TARGET kastrel_mt940_judge)
        add_dependencies(${target} kastrel_mt940_judge)
    endif()
    target_compile_definitions(${target} PRIVATE
        KASTREL_JUDGES_DIR="${KASTREL_JUDGES_DIR}"
        KASTREL_JUDGE_FIXTURES="${KASTREL_JUDGES_DIR}/fixtures"
        KASTREL_MT940_JUDGE_FIXTURES="${KASTREL_JUDGES_DIR}/fixtures/mt940"
        KASTREL_NODE="${KASTREL_NODE}"
        KASTREL_JUDGE_NODE_PATH="${KASTREL_JUDGE_NPM}/node_modules"
        KASTREL_CODA_PYTHON="${KASTREL_CODA_PYTHON}")
endfunction()
