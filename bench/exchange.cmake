# The exchange benchmark talks to korvalo-sim on a pseudo-terminal through the real port.
target_link_libraries(bench_exchange PRIVATE korvalo_serial)
add_dependencies(bench_exchange korvalo-sim)
target_compile_definitions(bench_exchange PRIVATE KORVALO_SIM_PROGRAM="$<TARGET_FILE:korvalo-sim>")
