# kastrel_judges(<test target>): the independent checkers of ../shared/judges for a test target.
# The MT940 checker is an npm package, installed into the build folder (never into the shared folder).
# Without node or npm the tests that need the checker fail; they do not skip.
# The shared folder lies beside the clone or above it, else at /work/shared; KASTREL_SHARED points elsewhere.
if(DEFINED ENV{KASTREL_SHARED})
    set(KASTREL_SHARED_DEFAULT "$ENV{KASTREL_SHARED}")
else()
    # The nearest shared/ with the checkers beside the clone or one of the folders above it.
    set(KASTREL_SHARED_DEFAULT "${PROJECT_SOURCE_DIR}/../shared")
    get_filename_component(_kastrel_dir "${PROJECT_SOURCE_DIR}" DIRECTORY)
    while(_kastrel_dir)
        if(EXISTS "${_kastrel_dir}/shared/judges/bin/mt940-judge.js")
            set(KASTREL_SHARED_DEFAULT "${_kastrel_dir}/shared")
            break()
        endif()
        get_filename_component(_kastrel_boven "${_kastrel_dir}" DIRECTORY)
        if(_kastrel_boven STREQUAL _kastrel_dir)
            break()
        endif()
        set(_kastrel_dir "${_kastrel_boven}")
    endwhile()
    # A clone made elsewhere (a temporary folder) finds the workplace's shared folder.
    if(NOT EXISTS "${KASTREL_SHARED_DEFAULT}/judges/bin/mt940-judge.js"
       AND EXISTS "/work/shared/judges/bin/mt940-judge.js")
        set(KASTREL_SHARED_DEFAULT "/work/shared")
    endif()
endif()
set(KASTREL_SHARED "${KASTREL_SHARED_DEFAULT}" CACHE PATH "Folder holding judges/ (the independent checkers)")
set(KASTREL_JUDGES "${KASTREL_SHARED}/judges")
if(NOT EXISTS "${KASTREL_JUDGES}/bin/mt940-judge.js")
    message(WARNING "No checkers at ${KASTREL_JUDGES}: the writer tests will fail (set KASTREL_SHARED)")
endif()
set(KASTREL_JUDGE_NPM "${PROJECT_BINARY_DIR}/judge-npm")
set(KASTREL_SWIFT_PARSER "@centrapay/swift-parser@1.0.1")
find_program(KASTREL_NODE node)
find_program(KASTREL_NPM npm)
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
        KASTREL_NODE="${KASTREL_NODE}"
        KASTREL_MT940_JUDGE="${KASTREL_JUDGES}/bin/mt940-judge.js"
        KASTREL_MT940_JUDGE_FIXTURES="${KASTREL_JUDGES}/fixtures/mt940"
        KASTREL_JUDGE_NODE_PATH="${KASTREL_JUDGE_NPM}/node_modules")
endfunction()
