# The archive benchmark starts a PostgreSQL server of its own with the tests' script.
target_compile_definitions(bench_archive PRIVATE
    KORVALO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
