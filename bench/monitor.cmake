# The monitor benchmark polls korvalo-sim processes through the monitor library.
target_link_libraries(bench_monitor PRIVATE korvalo_monitor)
target_compile_definitions(bench_monitor PRIVATE
    KORVALO_DEVICE_TABLE="${PROJECT_SOURCE_DIR}/app/korvalo/device.txt")
add_dependencies(bench_monitor korvalo-sim)
