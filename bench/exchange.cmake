# The exchange benchmark talks to korvalo-sim on a pseudo-terminal through the real port.
target_link_libraries(bench_exchange PRIVATE korvalo_serial)
add_dependencies(bench_exchange korvalo-sim)
