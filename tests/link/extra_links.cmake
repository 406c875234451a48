# The link tests run the exchange against the simulated recorder and through the real port.
target_link_libraries(${target} PRIVATE korvalo_simmodel korvalo_serial)
add_dependencies(${target} korvalo-sim)
