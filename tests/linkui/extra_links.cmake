# The link and real-time window tests talk to the simulated recorder through in-process lines;
# the command-line tests run korvalo-cli against korvalo-sim on a pseudo-terminal.
target_link_libraries(${target} PRIVATE korvalo_simmodel)
add_dependencies(${target} korvalo-cli korvalo-sim)
