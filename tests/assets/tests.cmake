# Asset checks: Python scripts run against the built asset folder. Every
# tests/assets/test_*.py becomes one CTest test named assets_<rest of name>.
file(GLOB asset_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/test_*.py)
foreach(script ${asset_tests})
  get_filename_component(stem ${script} NAME_WE)
  string(REGEX REPLACE "^test_" "" short ${stem})
  add_test(NAME assets_${short}
           COMMAND python3 ${script} ${CMAKE_BINARY_DIR}/assets
           WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
  set_tests_properties(assets_${short} PROPERTIES LABELS assets TIMEOUT 300)
endforeach()
