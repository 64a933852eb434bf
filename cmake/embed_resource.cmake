# embed_resource(TARGET <target> FILE <path> SYMBOL <name> [NAMESPACE <ns>])
# Compiles the file's bytes into <target> as `std::string_view <ns>::<name>()`,
# regenerated whenever the file changes. Declare the function in a header of your own:
#   namespace <ns> { std::string_view <name>(); }
set(EMBED_RESOURCE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_resource_generate.cmake)

function(embed_resource)
  cmake_parse_arguments(ARG "" "TARGET;FILE;SYMBOL;NAMESPACE" "" ${ARGN})
  get_filename_component(input ${ARG_FILE} ABSOLUTE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${ARG_SYMBOL}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output}
            -DSYMBOL=${ARG_SYMBOL} -DNAMESPACE=${ARG_NAMESPACE} -P ${EMBED_RESOURCE_SCRIPT}
    DEPENDS ${input} ${EMBED_RESOURCE_SCRIPT}
    COMMENT "Embedding ${ARG_FILE}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE ${output})
endfunction()
