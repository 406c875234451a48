# The logging benchmark exchanges with the in-process simulated recorder.
target_link_libraries(bench_logging PRIVATE korvalo_simmodel)
