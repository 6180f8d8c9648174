# The LaTeX package's documentation.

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
