# Sourced by the build scripts: one compiler cache for every tree and checkout.
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-12G}
# Precompiled Qt headers are cacheable only with these; relative paths let checkouts share hits.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
# With debug information ccache hashes the working directory; a second checkout should still hit.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
