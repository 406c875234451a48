# Installs scripts/pre-commit as the git pre-commit hook of the source's work tree, when the
# source is the top of a git work tree and no pre-commit hook is there yet. Anything else (no
# git, a tarball, a subfolder of another repository, a hook of one's own) leaves it alone, and
# nothing here fails a configure.
#
# Included by the top CMakeLists.txt, or run as a script (what the test of the hook does):
#   cmake -DKORVALO_HOOK_SOURCE_DIR=TREE [-DKORVALO_GIT_EXECUTABLE=GIT] -P cmake/GitHook.cmake

set(KORVALO_HOOK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../scripts/pre-commit)

function(korvalo_install_git_hook source_dir)
    if(NOT KORVALO_GIT_EXECUTABLE)
        find_program(KORVALO_GIT_EXECUTABLE git)
    endif()
    if(NOT KORVALO_GIT_EXECUTABLE OR NOT EXISTS "${KORVALO_GIT_EXECUTABLE}")
        return()
    endif()
    execute_process(COMMAND "${KORVALO_GIT_EXECUTABLE}" rev-parse --show-toplevel
                    WORKING_DIRECTORY "${source_dir}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE top ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
        return()
    endif()
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${source_dir}" source)
    if(NOT top STREQUAL source)
        return()
    endif()
    # The hooks folder as git sees it: shared by the work trees, or core.hooksPath.
    execute_process(COMMAND "${KORVALO_GIT_EXECUTABLE}" rev-parse --git-path hooks
                    WORKING_DIRECTORY "${source_dir}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE hooks ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0 OR hooks STREQUAL "")
        return()
    endif()
    file(REAL_PATH "${hooks}" hooks BASE_DIRECTORY "${source_dir}")
    if(EXISTS "${hooks}/pre-commit" OR IS_SYMLINK "${hooks}/pre-commit")
        return()
    endif()
    # A folder or a file that cannot be written only costs the hook, never the configure.
    execute_process(COMMAND "${CMAKE_COMMAND}" -E make_directory "${hooks}"
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        return()
    endif()
    file(COPY_FILE "${KORVALO_HOOK_SCRIPT}" "${hooks}/pre-commit" RESULT status)
    if(NOT status EQUAL 0)
        return()
    endif()
    file(CHMOD "${hooks}/pre-commit" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                 GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    message(STATUS "Installed the clang-format pre-commit hook in ${hooks}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    korvalo_install_git_hook("${KORVALO_HOOK_SOURCE_DIR}")
endif()
