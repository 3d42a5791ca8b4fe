# Read by cpack before it makes a package. The Debian package's Depends come from
# dpkg-shlibdeps (dpkg-dev), which CPack runs on the files that file(1) calls ELF; without
# either CPack would write a package that depends on no library at all, or stop half-way.
if(CPACK_GENERATOR STREQUAL "DEB")
  foreach(tool dpkg-shlibdeps file)
    find_program(KVARELON_PACKAGE_TOOL_${tool} ${tool})
    if(NOT KVARELON_PACKAGE_TOOL_${tool})
      message(FATAL_ERROR "${tool} is not installed: the package's dependencies cannot be "
        "computed (apt-get install dpkg-dev file)")
    endif()
  endforeach()
endif()
