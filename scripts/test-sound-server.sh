# Sourced by ./test: a private PulseAudio daemon whose only output is a null
# sink, so the sound tests play and record real audio without a sound card and
# without touching the user's own server.
#
# start_test_sound_server exports
#   PULSE_SERVER          the daemon's socket (every libpulse client uses it)
#   PULSE_CLIENTCONFIG    a client.conf with autospawn off, so a client never
#                         starts a server of its own when this one is gone
#   PULSE_COOKIE          a cookie file in the private folder (the socket
#                         takes anonymous clients, but libpulse still reads one)
#   CHIMEWICK_TEST_SINK   the null sink's name (its monitor is <name>.monitor)
# and returns non-zero, with the daemon's log, when the daemon does not come up.
# stop_test_sound_server ends the daemon and removes the private folder.
#
# The daemon's socket is made here and handed to it the way a desktop's
# socket unit does (socket activation). PulseAudio listens on a socket of its
# own with a backlog of only 5: while its main thread waits for a CPU, the
# sixth client connecting at once is refused. The suite starts many sound
# tests at the same moment, so the socket made here queues as many as the
# system allows (SOMAXCONN).
#
# The daemon asks for real-time scheduling and a high priority for its audio
# threads. Where that is allowed (root, CAP_SYS_NICE, rtkit) its threads are
# not kept waiting by a busy machine; where it is not, it runs on as before
# with a notice in its log.

CHIMEWICK_SOUND_DIR=""
CHIMEWICK_SOUND_PID=""

# perl -e "$CHIMEWICK_SOCKET_ACTIVATION" PATH COMMAND...: listens on the unix
# socket PATH with the system's largest backlog and runs COMMAND in its own
# process with that socket as descriptor 3, announced in LISTEN_FDS and
# LISTEN_PID (sd_listen_fds). Perl is part of every Debian system.
CHIMEWICK_SOCKET_ACTIVATION='
use strict; use warnings; use Socket; use Fcntl; use POSIX ();
my $path = shift @ARGV;
socket(my $s, PF_UNIX, SOCK_STREAM, 0) or die "socket: $!\n";
unlink $path;
bind($s, pack_sockaddr_un($path)) or die "bind $path: $!\n";
listen($s, SOMAXCONN) or die "listen $path: $!\n";
if (fileno($s) == 3) { fcntl($s, F_SETFD, 0) or die "fcntl: $!\n"; }
else { defined POSIX::dup2(fileno($s), 3) or die "dup2: $!\n"; }
$ENV{LISTEN_FDS} = 1; $ENV{LISTEN_PID} = $$; delete $ENV{LISTEN_FDNAMES};
exec { $ARGV[0] } @ARGV or die "cannot run $ARGV[0]: $!\n";
'

start_test_sound_server() {
    if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
        echo "test sound server: pulseaudio and pactl are needed (packages pulseaudio, pulseaudio-utils)" >&2
        return 1
    fi
    CHIMEWICK_SOUND_DIR=$(mktemp -d "${TMPDIR:-/tmp}/chimewick-pulse.XXXXXX") || return 1
    local dir=$CHIMEWICK_SOUND_DIR
    mkdir -p "$dir/home" "$dir/runtime" "$dir/config"
    chmod 700 "$dir/runtime"
    printf 'autospawn = no\n' >"$dir/client.conf"

    # As root, pulseaudio in user mode only warns ("not intended to be run as
    # root"); it runs. -n skips the default script (no sound cards, no D-Bus
    # modules), and the daemon gets a home and runtime folder of its own.
    # The null sink does not rewind, so its monitor hears every sample played
    # (a rewind would replace audio the monitor has already passed on).
    env HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config" \
        PULSE_CLIENTCONFIG="$dir/client.conf" \
        perl -e "$CHIMEWICK_SOCKET_ACTIVATION" "$dir/native" \
        pulseaudio -n --daemonize=no --system=false --use-pid-file=no \
        --exit-idle-time=-1 --disallow-exit --disallow-module-loading=no \
        --realtime=yes --high-priority=yes --log-target=stderr --log-level=notice \
        -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
        -L "module-null-sink sink_name=chimewick_null rate=44100 norewinds=1" \
        >"$dir/pulse.log" 2>&1 &
    CHIMEWICK_SOUND_PID=$!

    export PULSE_SERVER="unix:$dir/native"
    export PULSE_CLIENTCONFIG="$dir/client.conf"
    export PULSE_COOKIE="$dir/cookie"
    export CHIMEWICK_TEST_SINK=chimewick_null

    # Up to 10 s for the daemon to answer.
    local i
    for ((i = 0; i < 100; i++)); do
        if ! kill -0 "$CHIMEWICK_SOUND_PID" 2>/dev/null; then break; fi
        if timeout 2 pactl info >/dev/null 2>&1; then
            timeout 2 pactl set-default-sink chimewick_null >/dev/null 2>&1 || true
            local priority="without real-time priority"
            if ps -L -o cls= -p "$CHIMEWICK_SOUND_PID" 2>/dev/null | grep -qE 'RR|FF'; then
                priority="with real-time priority"
            fi
            echo "test sound server: PulseAudio on $PULSE_SERVER, null sink chimewick_null, $priority"
            return 0
        fi
        sleep 0.1
    done
    echo "test sound server: the private PulseAudio daemon did not start; the sound tests cannot run." >&2
    echo "---- pulseaudio log ($dir/pulse.log) ----" >&2
    cat "$dir/pulse.log" >&2 || true
    stop_test_sound_server
    return 1
}

stop_test_sound_server() {
    if [ -n "$CHIMEWICK_SOUND_PID" ]; then
        kill "$CHIMEWICK_SOUND_PID" 2>/dev/null || true
        local i
        for ((i = 0; i < 50; i++)); do
            kill -0 "$CHIMEWICK_SOUND_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$CHIMEWICK_SOUND_PID" 2>/dev/null || true
        wait "$CHIMEWICK_SOUND_PID" 2>/dev/null || true
        CHIMEWICK_SOUND_PID=""
    fi
    if [ -n "$CHIMEWICK_SOUND_DIR" ]; then
        rm -rf "$CHIMEWICK_SOUND_DIR"
        CHIMEWICK_SOUND_DIR=""
    fi
    return 0
}
