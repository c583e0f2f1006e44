# The host-call tests drive a real JVM: compile the recording host class with
# the JDK that CMake found, and let the test find both it and libjvm.
if(JNI_FOUND AND TARGET test_engine_services_host)
  cmake_path(GET JAVA_INCLUDE_PATH PARENT_PATH jdk_home)
  find_program(SHELLBRIGHT_JNI_JAVAC javac HINTS ${jdk_home}/bin NO_DEFAULT_PATH)
  if(SHELLBRIGHT_JNI_JAVAC)
    set(java_source ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/services/java/shellbright/testhost/RecordingHost.java)
    set(java_classes ${CMAKE_CURRENT_BINARY_DIR}/java-classes)
    set(java_class ${java_classes}/shellbright/testhost/RecordingHost.class)
    add_custom_command(
      OUTPUT ${java_class}
      COMMAND ${SHELLBRIGHT_JNI_JAVAC} -encoding UTF-8 -d ${java_classes} ${java_source}
      DEPENDS ${java_source}
      COMMENT "Compiling the recording host class"
      VERBATIM)
    add_custom_target(recording_host_class DEPENDS ${java_class})
    add_dependencies(test_engine_services_host recording_host_class)
    target_include_directories(test_engine_services_host PRIVATE ${JNI_INCLUDE_DIRS})
    target_compile_definitions(test_engine_services_host PRIVATE
      SHELLBRIGHT_JAVA_CLASSES="${java_classes}")
    cmake_path(GET JAVA_JVM_LIBRARY PARENT_PATH jvm_dir)
    set_target_properties(test_engine_services_host PROPERTIES BUILD_RPATH "${jvm_dir}")
  endif()
endif()
