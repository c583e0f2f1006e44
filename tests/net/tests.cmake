# The real game quit while its requests wait on a silent name server (in namespaces of its own).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME quit_during_lookup
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/net/quit_during_lookup.py
                   $<TARGET_FILE:shellbright> ${CMAKE_CURRENT_BINARY_DIR}/net/quit_during_lookup)
  set_tests_properties(quit_during_lookup PROPERTIES TIMEOUT 200 SKIP_RETURN_CODE 77)
endif()
