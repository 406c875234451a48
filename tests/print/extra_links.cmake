# The command-line tests run korvalo-cli from the build's bin folder.
add_dependencies(${target} korvalo-cli)
