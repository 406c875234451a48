# The download benchmark starts korvalo-sim and uses its recorder model.
target_link_libraries(bench_download PRIVATE korvalo_simmodel)
add_dependencies(bench_download korvalo-sim)
