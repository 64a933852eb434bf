# Writes OUTPUT: a C++ source holding INPUT's bytes as NAMESPACE::SYMBOL().
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('\\\\x..',){32})" "\\1\n" bytes "${bytes}")
set(open_ns "")
set(close_ns "")
if(NAMESPACE)
  set(open_ns "namespace ${NAMESPACE} {")
  set(close_ns "}  // namespace ${NAMESPACE}")
endif()
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.
#include <string_view>
${open_ns}
namespace {
constexpr char kBytes[${size} + 1] = {
${bytes}
'\\0'};
}  // namespace
std::string_view ${SYMBOL}() { return {kBytes, ${size}}; }
${close_ns}
")
