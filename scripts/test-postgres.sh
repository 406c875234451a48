#!/usr/bin/env bash
# Starts or stops the PostgreSQL server that the archive tests use, apart from any cluster of
# the machine: its own data and socket in a temporary folder, trust on the socket, and a free
# TCP port on 127.0.0.1 only (for the tests of what the server sees of a client's address).
#   test-postgres.sh start STATE_FILE   (writes the socket folder, then the port, into STATE_FILE)
#   test-postgres.sh stop STATE_FILE
# Without PostgreSQL's programs it starts nothing and the tests that need it are skipped.
set -euo pipefail

action=${1:?start or stop}
state=${2:?state file}

bindir=""
for candidate in /usr/lib/postgresql/15/bin $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -rV); do
    if [ -x "$candidate/pg_ctl" ] && [ -x "$candidate/initdb" ]; then
        bindir=$candidate
        break
    fi
done

# The server refuses to run as root: run its programs as the postgres system user then.
as_server() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

stop_server() {
    [ -f "$state" ] || return 0
    local folder
    folder=$(head -n 1 "$state")
    rm -f "$state"
    if [ -n "$folder" ] && [ -d "$folder/data" ] && [ -n "$bindir" ]; then
        as_server "$bindir/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    # Only a folder this script made is removed.
    case "$folder" in
    /tmp/korvalo-pg-*) rm -rf "$folder" ;;
    esac
}

case "$action" in
stop)
    stop_server
    ;;
start)
    stop_server # a server left behind by an interrupted run
    if [ -z "$bindir" ]; then
        echo "PostgreSQL's server programs are not installed: its archive tests are skipped"
        exit 0
    fi
    mkdir -p "$(dirname "$state")"
    # Short, and outside any home folder: the socket's path must stay under 107 bytes and the
    # postgres user must reach it.
    folder=$(mktemp -d /tmp/korvalo-pg-XXXXXX)
    chmod 755 "$folder"
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres:postgres "$folder"
    fi
    as_server "$bindir/initdb" -D "$folder/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 \
        >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log"; rm -rf "$folder"; exit 1; }
    # A port nothing answers on; another program taking it first makes the start fail, and the
    # start is tried again with another.
    started=""
    for _ in 1 2 3 4 5; do
        port=$((20000 + RANDOM % 40000))
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            continue
        fi
        if as_server "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
            -o "-c listen_addresses=127.0.0.1 -p $port -k $folder -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
            start >/dev/null; then
            started=yes
            break
        fi
    done
    if [ -z "$started" ]; then
        cat "$folder/server.log"
        rm -rf "$folder"
        exit 1
    fi
    # Clients reach the socket under the default port's name, as they did before the server
    # had a TCP port of its own.
    ln -s ".s.PGSQL.$port" "$folder/.s.PGSQL.5432"
    printf '%s\n%s\n' "$folder" "$port" >"$state"
    echo "PostgreSQL for the archive tests: socket in $folder, 127.0.0.1 port $port"
    ;;
*)
    echo "usage: $0 start|stop STATE_FILE" >&2
    exit 2
    ;;
esac
