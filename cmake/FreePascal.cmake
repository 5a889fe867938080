# Free Pascal builds the independent witnesses of the old file formats: small
# programs that write or read old records with the native Pascal types
# (string[N], Real48, TDateTime). Included by every test folder that has one.
include_guard(GLOBAL)

# CI must have Free Pascal (set CI or KONVERZE_REQUIRE_FPC); a developer without
# it is told which tests are left out.
if(DEFINED ENV{CI})
  set(_konverze_require_fpc ON)
else()
  set(_konverze_require_fpc OFF)
endif()
option(KONVERZE_REQUIRE_FPC "Fail the configure when Free Pascal (fpc) is missing" ${_konverze_require_fpc})
find_program(FPC fpc)

# konverze_pascal_program(<target> <source.pas> <what> <result-var>)
#
# Compiles <source.pas>, which may use the shared units, into
# ${CMAKE_CURRENT_BINARY_DIR}/fpc/ under the custom target <target>, and sets
# <result-var> to the program's path. Without fpc, <result-var> is empty: the
# configure fails when Free Pascal is required, and otherwise warns that <what>
# is left out.
function(konverze_pascal_program target source what result_var)
  if(CMAKE_CROSSCOMPILING)
    # Its programs run on the build host only: the witnesses stay on the Linux side.
    set(${result_var} "" PARENT_SCOPE)
    return()
  endif()
  if(NOT FPC)
    if(KONVERZE_REQUIRE_FPC)
      message(FATAL_ERROR "Free Pascal (fpc, Debian package fp-compiler) is required for ${what}")
    endif()
    message(WARNING "Free Pascal (fpc) not found: leaving out ${what}")
    set(${result_var} "" PARENT_SCOPE)
    return()
  endif()
  # Units shared by the Pascal programs: the old version's record types. (Set here:
  # the guard above keeps variables of this file out of the other folders.)
  set(_unit_dir ${PROJECT_SOURCE_DIR}/tests/pascal)
  set(_units ${_unit_dir}/OldLayouts.pas)
  get_filename_component(_source ${source} ABSOLUTE)
  get_filename_component(_name ${source} NAME_WE)
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/fpc)
  set(_program ${_dir}/${_name})
  add_custom_command(
    OUTPUT ${_program}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
    COMMAND ${FPC} -Mobjfpc -O1 -vew -FU${_dir} -Fu${_unit_dir} -o${_program} ${_source}
    DEPENDS ${_source} ${_units}
    COMMENT "Compiling the Free Pascal program ${_name}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${_program})
  set(${result_var} ${_program} PARENT_SCOPE)
endfunction()

# konverze_pascal_witness(<test-target> <source.pas> <what> <macro> <test sources...>)
#
# Adds the tests that check our files against the Free Pascal program <source.pas>
# to <test-target>, with <macro> the path of the compiled program. A cross build
# for Windows builds them with <macro> empty: they skip there, naming the witness.
function(konverze_pascal_witness test_target source what macro)
  get_filename_component(_name ${source} NAME_WE)
  konverze_pascal_program(${test_target}_${_name} ${source} "${what}" _program)
  if(_program)
    add_dependencies(${test_target} ${test_target}_${_name})
  elseif(NOT CMAKE_CROSSCOMPILING)
    return()
  endif()
  target_sources(${test_target} PRIVATE ${ARGN})
  target_compile_definitions(${test_target} PRIVATE ${macro}="${_program}")
endfunction()
