# Sourced by the scripts that cross-build libraries from Debian's own source
# packages (build-windows-libs.sh, build-web-libs.sh). Expects $libs: the
# folder whose src/ keeps each unpacked source, logs/ the build logs.

# The version of the source package behind the Linux build's -dev package.
version_of() { dpkg-query -W -f='${source:Version}' "$1"; }

# Source versions of the same upstream release as VERSION that the archive
# lists, newest first, VERSION itself at the head.
candidates() {
  local src=$1 version=$2
  echo "$version"
  apt-cache showsrc "$src" 2>/dev/null | sed -n 's/^Version: //p' | grep -F "${version%-*}-" |
    grep -vxF "$version" | sort -rV
}

# fetch SOURCE VERSION: unpacks the source package once; prints its folder.
# A security update whose source the mirror does not carry falls back to the
# newest source of the same upstream release, and says so.
fetch() {
  local src=$1 version=$2 dir got=""
  # No epoch in the name: make takes the colon for a rule.
  dir=$libs/src/$src-${version#*:}
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$libs/src/tmp-$src"
    mkdir -p "$libs/src/tmp-$src"
    for v in $(candidates "$src" "$version"); do
      if (cd "$libs/src/tmp-$src" && apt-get source -qq --only-source "$src=$v" >/dev/null 2>&1); then
        got=$v
        break
      fi
      rm -rf "${libs:?}/src/tmp-$src"/*
    done
    if [ -z "$got" ]; then
      echo "apt-get source $src=$version failed (is the deb-src entry there? scripts/install-deps.sh adds it)" >&2
      return 1
    fi
    [ "$got" = "$version" ] || echo "note: the source of $src $version is not on the mirror; built $got" >&2
    echo "$got" >"$libs/src/tmp-$src/.version"
    mv "$(find "$libs/src/tmp-$src" -mindepth 1 -maxdepth 1 -type d | head -1)" "$dir"
    mv "$libs/src/tmp-$src/.version" "$dir/.unpacked"
    rm -rf "$libs/src/tmp-$src"
  fi
  echo "$dir"
}

# The build steps below expect $prefix (where the libraries are installed),
# $host (the configure triple), $jobs and $root.

# built NAME SOURCE VERSION STEP [arguments]: once per version, unpacks the
# source package SOURCE and runs STEP (given its folder and the arguments)
# in a fresh build folder, the output in logs/NAME.log, shown when it fails.
built() {
  local name=$1 src=$2 version=$3 step=$4
  shift 4
  local stamp=$prefix/.built-$name-$version
  [ -f "$stamp" ] && return 0
  local dir
  dir=$(fetch "$src" "$version")
  local out=$libs/build-$name
  rm -rf "$out" && mkdir -p "$out"
  (cd "$out" && "$step" "$dir" "$@") >"$libs/logs/$name.log" 2>&1 || {
    tail -30 "$libs/logs/$name.log"
    echo "building $name failed; the whole log is $libs/logs/$name.log" >&2
    return 1
  }
  touch "$stamp"
}

configure_make() {
  local dir=$1
  shift
  "$dir/configure" --host=$host --prefix="$prefix" --disable-shared --enable-static "$@" && make -j"$jobs" &&
    make install
}

cmake_install() {
  local dir=$1
  shift
  cmake -S "$dir" -B . -G Ninja "$@" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" &&
    cmake --build . -j"$jobs" && cmake --install .
}

# autotools NAME SOURCE VERSION [configure options]: configure, make, install.
autotools() {
  local name=$1 src=$2 version=$3
  shift 3
  built "$name" "$src" "$version" configure_make "$@"
}

# jpeg_turbo [cmake options]: libjpeg-turbo (static, no TurboJPEG API).
jpeg_turbo() {
  built jpeg libjpeg-turbo "$(version_of libjpeg62-turbo-dev)" cmake_install "$@" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF
}

# stb is header-only: the Debian package's headers, seen as <stb/...>
# without the rest of the build machine's include folder.
stb_pc() {
  ln -sfn /usr/include/stb "$prefix/include/stb"
  cat >"$prefix/lib/pkgconfig/stb.pc" <<PC
Name: stb
Description: stb headers (libstb-dev)
Version: 0.0
Libs:
Cflags: -I$prefix/include
PC
}

# Static linking needs the private libraries too.
static_pc() {
  sed -i 's/^Requires\.private:/Requires:/' "$prefix"/lib/pkgconfig/{vorbis,vorbisfile,libpng16}.pc
}
