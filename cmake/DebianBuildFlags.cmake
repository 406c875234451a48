# The hardening Debian builds its packages with (stack protector, _FORTIFY_SOURCE, RELRO and
# BIND_NOW), taken from dpkg-buildflags so the package gets what the distribution asks for.
# Only the hardening parts are taken: the optimisation level stays the build type's.
function(korvalo_use_debian_buildflags)
    find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        # hardening=+all adds BIND_NOW, which lintian looks for.
        execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                                ${DPKG_BUILDFLAGS} --get ${kind}
                        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                        COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        # -O2 and -g belong to the build type, -ffile-prefix-map to a Debian source tree.
        list(FILTER flags EXCLUDE REGEX "^-O[0-9s]?$|^-g$|^-ffile-prefix-map=")
        set(${kind} ${flags})
    endforeach()
    add_compile_options(${CPPFLAGS} ${CXXFLAGS})
    add_link_options(${LDFLAGS})
endfunction()
