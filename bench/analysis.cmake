# The analysis benchmark runs korvalo-cli analyze as a program, through the tests' runner.
target_include_directories(bench_analysis PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
add_dependencies(bench_analysis korvalo-cli)
