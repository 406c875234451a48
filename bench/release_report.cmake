# The release report benchmark runs korvalo-cli report (and its korvalo-print helper) as a
# program, through the tests' runner (support/core/CliRun.h).
add_dependencies(bench_release_report korvalo-cli)
