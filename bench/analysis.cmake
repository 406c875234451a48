# The analysis benchmark runs korvalo-cli analyze as a program, through the tests' runner
# (support/core/CliRun.h).
add_dependencies(bench_analysis korvalo-cli)
