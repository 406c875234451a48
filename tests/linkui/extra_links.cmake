# The link and real-time window tests talk to the simulated recorder through in-process lines.
target_link_libraries(${target} PRIVATE korvalo_simmodel)
