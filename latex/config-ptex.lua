-- The tests under pLaTeX (UTF-8 input): `l3build check -cconfig-ptex`.
testfiledir  = "testfiles-ptex"
checkengines = {"ptex"}
stdengine    = "ptex"
testsuppdir  = "testfiles/support"
