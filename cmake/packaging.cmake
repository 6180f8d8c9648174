# The package's documentation and the Debian package (`make deb`).

# latex/vxtconv.tex typesets latex/README.md; lualatex runs the markdown package's Lua code
# without shell escape. The PDF goes where texdoc looks for it. AUTO, the default: wherever
# lualatex and the LaTeX packages of vxtconv.tex are installed. Built by `cmake --install` (and
# by the target vxtconv_doc), not by every build.
set(VXTCONV_DOC AUTO CACHE STRING "Typeset the LaTeX package's documentation: ON, OFF or AUTO")
set_property(CACHE VXTCONV_DOC PROPERTY STRINGS ON OFF AUTO)
set(doc_wanted ${VXTCONV_DOC})
if(VXTCONV_DOC STREQUAL "AUTO")
  set(doc_wanted OFF)
  find_program(LUALATEX lualatex)
  find_program(KPSEWHICH kpsewhich)
  if(LUALATEX AND KPSEWHICH)
    set(doc_wanted ON)
    foreach(sty markdown.sty lmodern.sty geometry.sty booktabs.sty hyperref.sty microtype.sty
                luatexja.sty newunicodechar.sty)
      execute_process(COMMAND ${KPSEWHICH} ${sty} OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(NOT found)
        set(doc_wanted OFF)
      endif()
    endforeach()
  endif()
  if(doc_wanted)
    message(STATUS "The package's documentation: typeset by cmake --install")
  else()
    message(STATUS "The package's documentation: left out (needs lualatex and the markdown package)")
  endif()
endif()
if(doc_wanted)
  find_program(LUALATEX lualatex REQUIRED)
  set(doc_dir ${CMAKE_CURRENT_BINARY_DIR}/latex-doc)
  set(doc_sources latex/vxtconv.tex latex/README.md latex/vxtconv.sty)
  list(TRANSFORM doc_sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE doc_paths)
  # Twice, for the PDF's outline; the log stays in latex-doc/ when a run fails.
  add_custom_command(OUTPUT ${doc_dir}/vxtconv.pdf
    COMMAND ${CMAKE_COMMAND} -E copy ${doc_paths} ${doc_dir}
    COMMAND ${LUALATEX} -interaction=batchmode -halt-on-error vxtconv.tex
    COMMAND ${LUALATEX} -interaction=batchmode -halt-on-error vxtconv.tex
    DEPENDS ${doc_paths}
    WORKING_DIRECTORY ${doc_dir}
    COMMENT "Typesetting the package's documentation")
  file(MAKE_DIRECTORY ${doc_dir})
  add_custom_target(vxtconv_doc DEPENDS ${doc_dir}/vxtconv.pdf)
  install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${CMAKE_CURRENT_BINARY_DIR}\"
                                        --target vxtconv_doc RESULT_VARIABLE status)
                if(status)
                  message(FATAL_ERROR \"the package's documentation did not typeset (log: ${doc_dir}/vxtconv.log)\")
                endif()")
  install(FILES ${doc_dir}/vxtconv.pdf
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/texmf/doc/latex/vxtconv)
endif()

# The Debian package's own files: the man pages compressed, a changelog (the version and the
# date of \ProvidesPackage) and the copyright in Debian's machine-readable form.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
if(VXTCONV_DEB)
  find_program(GZIP gzip REQUIRED)
  execute_process(COMMAND date -u -R -d ${VXTCONV_DATE} OUTPUT_VARIABLE VXTCONV_CHANGELOG_DATE
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  configure_file(packaging/deb/changelog.in deb/changelog.Debian @ONLY)
  set(gz_files)
  foreach(file man/vxtconv.1 man/vxtconv-preview.1 deb/changelog.Debian)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${file}.gz)
    # -n: no name or time in the header, so that the same input gives the same bytes
    add_custom_command(OUTPUT ${out}
      COMMAND ${GZIP} -9n -c ${CMAKE_CURRENT_BINARY_DIR}/${file} > ${out}
      DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${file})
    list(APPEND gz_files ${out})
  endforeach()
  add_custom_target(vxtconv_deb_files ALL DEPENDS ${gz_files})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/vxtconv.1.gz
                ${CMAKE_CURRENT_BINARY_DIR}/man/vxtconv-preview.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/deb/changelog.Debian.gz packaging/deb/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES packaging/deb/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          RENAME vxtconv)
endif()

# make deb: installed under /usr, the package in /usr/share/texmf, TeX's own tree for
# packages of the system, whose file index postinst refreshes.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vxtconv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert VXT metafiles into LaTeX pictures")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "vxtconv reads a drawing saved by the Vextal plotting program
as a VXT metafile and writes it as a LaTeX picture in the commands of eepic.
The LaTeX package vxtconv makes such pictures work in any LaTeX document;
vxtconv-preview sets a converted figure on a page of its own as PNG, PDF,
SVG or EPS.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VXTCONV_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION tex)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "texlive-latex-base")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS
    "texlive-latex-recommended, texlive-pictures, ghostscript, poppler-utils, dvisvgm, texlive-lang-japanese")
# No postrm: dpkg would keep the package's record (state "rc") after `apt remove` until a
# purge. tex-common's trigger on /usr/share/texmf refreshes the index after the removal.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/packaging/deb/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
