# The archive tests also run against a PostgreSQL server of their own, started before the
# first of them and stopped after the last (scripts/test-postgres.sh).
target_compile_definitions(${target} PRIVATE
    KORVALO_TEST_POSTGRES_STATE="${KORVALO_TEST_POSTGRES_STATE}")
set(area_test_properties FIXTURES_REQUIRED korvalo_postgres)
