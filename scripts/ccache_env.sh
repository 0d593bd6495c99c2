# Sourced by the build scripts from the clone's top folder: compiler-cache
# settings under which a clone in any folder reuses the objects of earlier
# builds on this machine. Paths under the clone's parent folder are hashed
# relative to the build folder, and the build folder itself is not hashed.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$(pwd -P)")}"
export CCACHE_NOHASHDIR=1
# Room for every preset's objects of the whole game and some history: the
# default 5 GB is raised, a size someone chose stays.
if [ -z "${CCACHE_MAXSIZE:-}" ] && command -v ccache >/dev/null &&
  [ "$(ccache --get-config max_size)" = 5.0G ]; then
  export CCACHE_MAXSIZE=20G
fi
