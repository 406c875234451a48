# The archived download runs against a simulated recorder through the link fixture of the real-time tests.
target_sources(${target} PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/linkui/LinkFixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/linkui/SimPorts.cpp)
target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/linkui)
target_link_libraries(${target} PRIVATE korvalo_simmodel)
