# The analyze tests run the command-line program, so it must be built first.
add_dependencies(${target} korvalo-cli)
