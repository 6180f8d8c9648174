# The package's documentation and the Debian package (`make deb`).

# latex/vxtconv.tex typesets latex/README.md; lualatex runs the markdown package's Lua code
# without shell escape. The PDF goes where texdoc looks for it.
option(VXTCONV_DOC "Typeset the LaTeX package's documentation (needs lualatex)" OFF)
if(VXTCONV_DOC)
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
  add_custom_target(vxtconv_doc ALL DEPENDS ${doc_dir}/vxtconv.pdf)
  install(FILES ${doc_dir}/vxtconv.pdf
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/texmf/doc/latex/vxtconv)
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
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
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
