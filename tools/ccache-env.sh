# Sourced by the build scripts: one compiler cache for every tree and checkout.
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-12G}
# Precompiled Qt headers are cacheable only with these; relative paths let checkouts share hits.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
# With debug information ccache hashes the working directory; a second checkout should still hit.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# rcc writes each embedded file's modification time into its source; files drawn or checked out
# anew have new times, so without a fixed time every resource source misses in another checkout.
export QT_RCC_SOURCE_DATE_OVERRIDE=${QT_RCC_SOURCE_DATE_OVERRIDE:-1}
# The size limit goes into the cache's own settings as well: a compile started without this file
# (a test fixture's build under ctest) would otherwise trim the shared cache to ccache's default
# 5 GB and throw away the other checkouts' hits.
# Without CCACHE_DIR ccache reads its settings from the user's configuration folder instead.
if command -v ccache >/dev/null 2>&1; then
  ccache --max-size "$CCACHE_MAXSIZE" >/dev/null 2>&1 || true
  if [ "$CCACHE_DIR" = "$HOME/.cache/ccache" ]; then
    (unset CCACHE_DIR; ccache --max-size "$CCACHE_MAXSIZE" >/dev/null 2>&1) || true
  fi
fi
