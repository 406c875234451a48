# The start-up benchmark times korvalo-cli info against a program that links only korvalo_core
# and runs the same info code (InfoReport.cpp).
add_executable(korvalo-info-core-only support/InfoCoreOnly.cpp
                                      ${PROJECT_SOURCE_DIR}/app/korvalo-cli/InfoReport.cpp)
target_include_directories(korvalo-info-core-only PRIVATE ${PROJECT_SOURCE_DIR}/app/korvalo-cli)
target_link_libraries(korvalo-info-core-only PRIVATE korvalo_core)
# A plain C++ launcher that reports a program's own peak memory.
add_executable(korvalo-peak-memory support/PeakMemory.cpp)
add_dependencies(bench_cli_startup korvalo-cli korvalo-info-core-only korvalo-peak-memory)
target_compile_definitions(bench_cli_startup PRIVATE
    KORVALO_INFO_FIXTURE="${PROJECT_SOURCE_DIR}/tests/data/datafiles/legacy_cp1252.vrd")
