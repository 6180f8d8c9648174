-- l3build configuration of the vxtconv package: `l3build check` runs the
-- regression tests in testfiles/ under latex (DVI), pdflatex, xelatex and
-- lualatex.  VXTCONV_L3BUILD_DIR puts the build folder elsewhere, so that
-- several runs (one per CTest test) can go on at once.
module = "vxtconv"

sourcefiles  = {"vxtconv.sty"}
installfiles = {"vxtconv.sty"}
unpackfiles  = {}

checkformat  = "latex"
checkengines = {"etex", "pdftex", "xetex", "luatex"}
stdengine    = "pdftex"
checkruns    = 1
-- long enough for the drawing operators of a line in \showbox
maxprintline = 200

builddir = os.getenv("VXTCONV_L3BUILD_DIR") or builddir

-- The documentation and the CTAN zip (`make ctan`): vxtconv.tex typesets
-- README.md with the markdown package, whose Lua code lualatex runs.
typesetfiles = {"vxtconv.tex"}
typesetexe   = "lualatex"
typesetruns  = 2
docfiles     = {"README.md"}
textfiles    = {"README.md"}
ctanzip      = "vxtconv"
