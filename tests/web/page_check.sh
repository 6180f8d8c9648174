#!/bin/sh
# Runs page_check.py with a Python that has the websocket module (Debian's python3-websocket
# is installed for /usr/bin/python3, which another python3 on the PATH may not see).
#
# usage: page_check.sh WEBDIR VXTCONV SRCDIR
for python in python3 /usr/bin/python3; do
  if "$python" -c 'import websocket' 2>/dev/null; then
    exec "$python" "$(dirname "$0")/page_check.py" "$@"
  fi
done
echo "SKIPPED: python3-websocket is not installed (Debian: apt-get install python3-websocket)"
exit 77
