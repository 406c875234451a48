# The link and real-time window tests talk to the simulated recorder through in-process lines;
# the command-line tests run korvalo-cli against korvalo-sim on a pseudo-terminal.
target_link_libraries(${target} PRIVATE korvalo_simmodel)
add_dependencies(${target} korvalo-cli korvalo-sim)
target_compile_definitions(${target} PRIVATE
    KORVALO_CLI_PROGRAM="$<TARGET_FILE:korvalo-cli>"
    KORVALO_SIM_PROGRAM="$<TARGET_FILE:korvalo-sim>")
